#pragma once
// RecordingStore: a store that only writes down what it was asked to open
// (page, amount needed), installed for its lifetime.

#include <utility>
#include <vector>

#include "core/StoreOpener.h"

namespace kav::test {

class RecordingStore final : public StoreOpener {
public:
    RecordingStore() { Install(this); }
    ~RecordingStore() override { Uninstall(this); }
    void InitWithType(StoreItemType page, Closed, int needed) override { requests.push_back({page, needed}); }
    std::vector<std::pair<StoreItemType, int>> requests;
};

}  // namespace kav::test
