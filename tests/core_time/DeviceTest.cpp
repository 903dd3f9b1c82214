#include "platform/sdk/Device.h"

#include <gtest/gtest.h>

#include <optional>

using kav::Device;

TEST(Device, MemTotalIsReadFromMeminfo) {
    struct Case { const char* text; std::optional<int> megabytes; };
    const Case cases[] = {
        {"MemTotal:       16303428 kB\nMemFree:         1234567 kB\n", 15921},
        {"MemFree: 100 kB\nMemTotal: 921600 kB\n", 900},
        {"MemTotal: 920575 kB\n", 898},  // rounded down: just under 899 MB
        {"MemFree: 100 kB\n", std::nullopt},
        {"MemTotal: lots\n", std::nullopt},
        {"MemTotal: 1000 MB\n", std::nullopt},
        {"SwapMemTotal: 2048 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::MemTotalMBFromMeminfo(c.text), c.megabytes) << c.text;
}

TEST(Device, TestScopesOverrideTheRealMemory) {
    const int real = Device::SystemMemoryMB();
    EXPECT_GT(real, 0);
    {
        Device::TestScope small(512);
        EXPECT_EQ(Device::SystemMemoryMB(), 512);
        {
            Device::TestScope big(4096);
            EXPECT_EQ(Device::SystemMemoryMB(), 4096);
        }
        EXPECT_EQ(Device::SystemMemoryMB(), 512);
    }
    EXPECT_EQ(Device::SystemMemoryMB(), real);
}
