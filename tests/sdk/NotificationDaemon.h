/*
 * The constructor starts the bus, then the thread, and returns when Serve() has tried to take the
 * service's name; a test should then check Serving(). From there the thread runs a main loop that
 * hands each D-Bus call to OnCall(), which records it and replies. The test's thread reads the
 * records through Bodies() and Closed(), under the mutex both sides share. The destructor stops
 * the loop and joins the thread before it takes the bus down.
 */
#pragma once
// A desktop notification daemon of the test's own: a private session bus
// (GTestDBus, which points DBUS_SESSION_BUS_ADDRESS at it) and, on a thread
// of its own, a server of org.freedesktop.Notifications that records every
// Notify and CloseNotification it is sent.

#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kav::test {

class NotificationDaemon {
public:
    NotificationDaemon() {
        bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
        // Before the thread starts, because Serve() asks the bus for its address.
        g_test_dbus_up(bus_);
        // With a context of its own the daemon answers from its thread even while the test's
        // thread is blocked in a call to it.
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        thread_ = std::thread([this] { Serve(); });
        std::unique_lock lock(mutex_);
        // The predicate covers a thread that was ready before the wait began, as well as a wake-up
        // without cause.
        readyChanged_.wait(lock, [this] { return ready_; });
    }
    ~NotificationDaemon() {
        g_main_loop_quit(loop_);
        // The thread uses the loop, the context and the bus until it ends, so they are released
        // after the join.
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
    }
    // The thread and the registered object hold this object's address, so it must stay where it
    // is.
    NotificationDaemon(const NotificationDaemon&) = delete;
    NotificationDaemon& operator=(const NotificationDaemon&) = delete;

    /// True once the daemon owns its name on the bus.
    bool Serving() const { return serving_; }
    std::vector<std::string> Bodies() const {
        // The copy is made under the lock, so the caller can look through it while more calls
        // arrive.
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    int Closed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

private:
    // GDBus checks incoming calls against this description, so OnCall() can rely on the argument
    // types and positions given here.
    static constexpr const char* XML =
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
        "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
        "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
        "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
        "</interface></node>";

    void Serve() {
        // GDBus delivers an object's calls to the context that is the thread's default when the
        // object is registered, so this comes first.
        g_main_context_push_thread_default(context_);
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            g_test_dbus_get_bus_address(bus_),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(XML, nullptr);
        static const GDBusInterfaceVTable vtable = {&NotificationDaemon::OnCall, nullptr, nullptr, {}};
        guint object = 0;
        if (connection && node) {
            // Registered before the name is requested, so a client that finds the name also finds
            // the object. The instance is passed along because OnCall() is static.
            object = g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                                       node->interfaces[0], &vtable, this, nullptr, nullptr);
            GVariant* reply = g_dbus_connection_call_sync(
                connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            if (reply) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                // Written before ready_ is set under the mutex and not changed later, which is why
                // Serving() needs no lock.
                serving_ = result == 1;  // the primary owner
                g_variant_unref(reply);
            }
        }
        {
            std::lock_guard lock(mutex_);
            // Set on failure too; otherwise the constructor would wait forever when the connection
            // or the name could not be had.
            ready_ = true;
        }
        readyChanged_.notify_all();
        g_main_loop_run(loop_);
        // An id of 0 means that nothing was registered. The object goes before the connection that
        // carries it.
        if (object) g_dbus_connection_unregister_object(connection, object);
        if (node) g_dbus_node_info_unref(node);
        if (connection) {
            g_dbus_connection_close_sync(connection, nullptr, nullptr);
            g_object_unref(connection);
        }
        g_main_context_pop_thread_default(context_);
    }

    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* d = static_cast<NotificationDaemon*>(self);
        const std::string name = method;
        if (name == "Notify") {
            const gchar* body = nullptr;
            // The body is the fifth argument, so child 4. The & borrows the text from the
            // parameters: nothing to free, but it must be copied to be kept.
            g_variant_get_child(parameters, 4, "&s", &body);
            std::lock_guard lock(d->mutex_);
            d->bodies_.emplace_back(body ? body : "");
            // The id is the number of bodies so far: 1 for the first, 2 for the second. As the
            // list never shrinks, ids are never 0 and never repeat.
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", static_cast<guint32>(d->bodies_.size())));
        } else if (name == "CloseNotification") {
            {
                std::lock_guard lock(d->mutex_);
                // Counts calls without looking at the id, so closing the same notification twice
                // counts as 2.
                ++d->closed_;
            }
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (name == "GetCapabilities") {
            // The list ends with a null pointer, as the ^as format requires.
            const gchar* none[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", none));
        } else {
            // By the description above only GetServerInformation is left to arrive here, and it
            // must return four strings.
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(ssss)", "test", "kavrona", "1", "1.2"));
        }
    }

    GTestDBus* bus_ = nullptr;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable readyChanged_;
    bool ready_ = false;
    bool serving_ = false;
    std::vector<std::string> bodies_;
    int closed_ = 0;
};

}  // namespace kav::test
