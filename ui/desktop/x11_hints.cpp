/*
 * Talks to the X server over the xcb connection Qt itself opened, to read and set window manager
 * hints, the stacking, the keyboard and the server's time. Each public function starts from
 * Connection(), and off X11 it returns at once with false or an empty result, or does nothing.
 * Questions wait for their reply, so each costs a round trip; changes are buffered and then
 * flushed. What the server reports later comes in through native event filters, objects owned by a
 * window or by the caller's context. ActivateAtServerTime uses both ways: it asks for the time,
 * and activates the window when the notice carrying that time arrives.
 */
#include "ui/desktop/x11_hints.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace huestack::ui {

namespace {

constexpr std::uint32_t kMotifHintsFunctions = 0x01;
// A functions field with this bit lists what is taken away, not what is
// offered; the game always lists what it offers.
constexpr std::uint32_t kMotifFunctionAll = 0x01;
// flags, functions, decorations, input mode, status.
constexpr int kMotifHintsLength = 5;

// xcb allocates its replies with malloc and leaves them to the caller, so they must go back
// through std::free, not delete. A failed request gives a null reply, which each user of Reply has
// to test before reading.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The connection belongs to Qt and must not be closed here. It is null before the QApplication
// exists and on any platform other than X11, and that is how the callers learn that there is no X
// server to talk to.
xcb_connection_t* Connection() {
    if (qApp == nullptr) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The 0 makes the server create a name it does not know yet, so XCB_ATOM_NONE means that the
// request failed, not that the name is new. Nothing is cached: each call is a round trip. The name
// goes with its length and needs no closing zero.
xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit items of a window property of the given type; empty when the
// window has none. Enough for the window lists of a crowded desktop.
std::vector<std::uint32_t> ReadProperty(xcb_connection_t* connection, xcb_window_t window,
                                        xcb_atom_t property, xcb_atom_t type) {
    // Counted in 32-bit units, as the request wants it: 16384 items are 64 KiB, and a longer list
    // is cut there.
    constexpr std::uint32_t kMostItems = 16384;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, kMostItems),
        nullptr));
    // When the type differs from the one asked for, the server answers with the real type and no
    // data, and a property that does not exist has type None. A failed request, a missing property
    // and one with no items all come out as an empty list.
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes for a request of this kind: 12 bytes are 3 items. The items lie
    // inside the reply, so they are copied before it is freed.
    return std::vector<std::uint32_t>(items, items + xcb_get_property_value_length(reply.get()) / 4);
}

// Replaces the whole property. A caller that wants to keep what others put there reads it first,
// changes the list and writes all of it back. Without the flush the request could stay in xcb's
// buffer until something else sends it.
void WriteProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   xcb_atom_t type, const std::vector<std::uint32_t>& items) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<std::uint32_t>(items.size()), items.data());
    xcb_flush(connection);
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

// The native window of a window that has one, without making one.
xcb_window_t NativeOf(const QWidget& window) {
    // winId() on a widget without a native window would create one, hence the test first. The
    // functions that only ask about a window or send it a message use this; those that set hints
    // before a window is shown call winId() directly and so create it.
    return window.testAttribute(Qt::WA_WState_Created) ? static_cast<xcb_window_t>(window.winId())
                                                       : xcb_window_t{XCB_WINDOW_NONE};
}

// Waits for the notice of one property change on one window, among the
// events Qt takes from the server, and hands over its time.
class ServerTimeAnswer final : public QObject, public QAbstractNativeEventFilter {
public:
    ServerTimeAnswer(QWidget& window, xcb_window_t native, xcb_atom_t property,
                     std::function<void(std::uint32_t)> answer)
        : QObject(&window), native_(native), property_(property), answer_(std::move(answer)) {
        qApp->installNativeEventFilter(this);
    }
    ~ServerTimeAnswer() override {
        // A window can be destroyed after the application object has gone, and then there is no
        // filter list left to leave.
        if (qApp != nullptr) qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // The object lives on until the event loop carries out deleteLater(), and another notice
        // may come before that; the emptied answer_ makes it pass by. The answer is therefore
        // called once at most.
        if (answer_ == nullptr || eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit of the type only marks an event that another client sent, so it is masked
        // off before comparing.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
        if (notice->window != native_ || notice->atom != property_) return false;
        // Moved to a local because the answer may destroy the window, and with it this object,
        // while it runs. A moved-from function is not sure to be empty, so answer_ is cleared
        // explicitly, before the call.
        const std::function<void(std::uint32_t)> answer = std::move(answer_);
        answer_ = nullptr;
        deleteLater();
        answer(notice->time);
        return false;
    }

private:
    xcb_window_t native_;
    xcb_atom_t property_;
    std::function<void(std::uint32_t)> answer_;
};

// Reads the X server's events before Qt does, for the root window's new
// stacking; lives as a child of the caller's context.
class StackingWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    StackingWatch(QObject& context, xcb_connection_t* connection, xcb_window_t root,
                  std::function<void()> changed)
        : QObject(&context),
          root_(root),
          stacking_(Atom(connection, "_NET_CLIENT_LIST_STACKING")),
          changed_(std::move(changed)) {
        // Qt listens to the root's properties already; asking again keeps
        // whatever else it listens to.
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, root), nullptr));
        // Setting the event mask replaces everything this connection had selected on the root, so
        // the bits already there are read and put back with the new one. The masks of other
        // clients are separate and stay as they are.
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) |
                                   XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        qApp->installNativeEventFilter(this);
    }
    ~StackingWatch() override {
        if (qApp != nullptr) qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->window == root_ && property->atom == stacking_) {
            // Queued, so that the callback runs from the event loop and not in the middle of Qt's
            // handling of this event, where its own questions to the server and its changes to
            // windows would be nested. With this object as context, a call still waiting is
            // dropped when the watch is destroyed. Each notice queues a call of its own.
            QMetaObject::invokeMethod(this, [this] { changed_(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    xcb_window_t root_;
    xcb_atom_t stacking_;
    std::function<void()> changed_;
};

// Reads the X server's events before Qt does, for the keyboard coming to
// one of the program's windows and for a press of a mouse button on one;
// lives as a child of the caller's context.
class KeyboardWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    KeyboardWatch(QObject& context, std::function<void(WId)> gained, std::function<bool(WId)> keepFromQt)
        : QObject(&context), gained_(std::move(gained)), keepFromQt_(std::move(keepFromQt)) {
        qApp->installNativeEventFilter(this);
    }
    ~KeyboardWatch() override {
        if (qApp != nullptr) qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        WId window = 0;
        bool keep = false;
        switch (event->response_type & 0x7f) {
        case XCB_FOCUS_IN: {
            const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
            // As Qt reads them: a grab's passing focus, and the pointer's,
            // are no change of the window that has the keyboard.
            if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
            window = focus->event;
            // Asked at once, inside the filter, because the return value below must already say
            // whether Qt gets the event. The callback sees the state as it is before Qt has
            // learned of the new focus.
            keep = keepFromQt_ != nullptr && keepFromQt_(window);
            break;
        }
        case XCB_BUTTON_PRESS:
            window = static_cast<const xcb_button_press_event_t*>(message)->event;
            break;
        default:
            return false;
        }
        // The callback is told even when the event is kept from Qt, and later, from the event
        // loop. The id is whatever window the event names, so the receiver checks that it is one
        // of its own. A button press leaves keep false and always goes on to Qt.
        QMetaObject::invokeMethod(this, [this, window] { gained_(window); }, Qt::QueuedConnection);
        return keep;
    }

private:
    std::function<void(WId)> gained_;
    std::function<bool(WId)> keepFromQt_;
};

// True when the window manager has put its check window on the root: a
// manager runs.
bool ManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    return check != XCB_ATOM_NONE && !ReadProperty(connection, root, check, XCB_ATOM_WINDOW).empty();
}

}  // namespace

bool OnX11() { return Connection() != nullptr; }

void SetMotifFunctions(QWidget& window, unsigned functions) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    const auto native = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t hints = Atom(connection, "_MOTIF_WM_HINTS");
    if (hints == XCB_ATOM_NONE) return;

    std::vector<std::uint32_t> items = ReadProperty(connection, native, hints, hints);
    // A window without hints reads as an empty list and becomes five zeros; existing hints keep
    // their decorations, input mode and status.
    items.resize(kMotifHintsLength, 0);
    // Marks the functions field as valid and leaves the other flags alone: flags of 2 become 3. A
    // manager ignores the field without this bit.
    items[0] |= kMotifHintsFunctions;
    // The inverting bit is taken out even if the caller passes it: 0x07 is written as 0x06, which
    // offers just those two functions.
    items[1] = functions & ~kMotifFunctionAll;
    WriteProperty(connection, native, hints, hints, items);
}

// Adds one state to those the window has, and does nothing when it is there already. The property
// is written directly, which EWMH provides for a window not yet mapped; on a mapped one the
// manager owns it and is asked by message, as in AskNormalState.
void SetSkipTaskbar(QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    const auto native = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE) return;

    std::vector<std::uint32_t> states = ReadProperty(connection, native, state, XCB_ATOM_ATOM);
    for (std::uint32_t atom : states) {
        if (atom == skipTaskbar) return;
    }
    states.push_back(skipTaskbar);
    WriteProperty(connection, native, state, XCB_ATOM_ATOM, states);
}

std::vector<WId> ScreenStacking(WId anyWindow) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || anyWindow == 0) return {};
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(
        connection, xcb_query_tree(connection, static_cast<xcb_window_t>(anyWindow)), nullptr));
    if (!tree) return {};
    const xcb_window_t root = tree->root;

    std::vector<std::uint32_t> windows;
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    // With a manager the root's children are often its frames and not the program's windows, so
    // their ids would match nothing; its own lists name the windows themselves. The second list,
    // in the order of mapping, stands in when the first is missing or empty.
    if (check != XCB_ATOM_NONE && !ReadProperty(connection, root, check, XCB_ATOM_WINDOW).empty()) {
        for (const char* list : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"}) {
            const xcb_atom_t atom = Atom(connection, list);
            if (atom != XCB_ATOM_NONE) windows = ReadProperty(connection, root, atom, XCB_ATOM_WINDOW);
            if (!windows.empty()) break;
        }
    } else {
        // The children of the root come bottom to top.
        const Reply<xcb_query_tree_reply_t> children(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
        if (children) {
            const xcb_window_t* first = xcb_query_tree_children(children.get());
            windows.assign(first, first + xcb_query_tree_children_length(children.get()));
        }
    }
    return std::vector<WId>(windows.begin(), windows.end());
}

void DropWindowType(QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
    if (type == XCB_ATOM_NONE) return;
    xcb_delete_property(connection, static_cast<xcb_window_t>(window.winId()), type);
    xcb_flush(connection);
}

bool ManagerEnlarged(const QWidget& window) {
    xcb_connection_t* connection = Connection();
    const xcb_window_t native = NativeOf(window);
    if (connection == nullptr || native == XCB_WINDOW_NONE) return false;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    if (state == XCB_ATOM_NONE) return false;
    const std::vector<std::uint32_t> states = ReadProperty(connection, native, state, XCB_ATOM_ATOM);
    if (states.empty()) return false;
    for (const char* name :
         {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"}) {
        const xcb_atom_t enlarged = Atom(connection, name);
        for (std::uint32_t atom : states) {
            // One direction is enough: a window maximised only vertically counts as enlarged. The
            // test against None keeps a failed lookup from matching a zero item.
            if (enlarged != XCB_ATOM_NONE && atom == enlarged) return true;
        }
    }
    return false;
}

void AskNormalState(QWidget& window) {
    xcb_connection_t* connection = Connection();
    const xcb_window_t native = NativeOf(window);
    if (connection == nullptr || native == XCB_WINDOW_NONE) return;
    const xcb_window_t root = RootOf(connection, native);
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    if (root == XCB_WINDOW_NONE || state == XCB_ATOM_NONE) return;

    constexpr std::uint32_t kRemove = 0;
    constexpr std::uint32_t kFromAnApplication = 1;
    // The message goes to the root with the substructure masks, which is how it reaches the
    // manager. One message can carry two states, so both directions of maximising are taken off in
    // one step; None fills the place when there is only one. The manager may refuse, and nothing
    // here reports it.
    auto ask = [&](xcb_atom_t first, xcb_atom_t second) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = native;
        message.type = state;
        message.data.data32[0] = kRemove;
        message.data.data32[1] = first;
        message.data.data32[2] = second;
        message.data.data32[3] = kFromAnApplication;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    };
    ask(Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"), Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    ask(Atom(connection, "_NET_WM_STATE_FULLSCREEN"), XCB_ATOM_NONE);
    xcb_flush(connection);
}

// False means that the answer will never be called. True means that the question has gone out; the
// answer comes later, from within Qt's event handling, and not at all if the window is destroyed
// first.
bool AskServerTime(QWidget& window, std::function<void(std::uint32_t)> answer) {
    xcb_connection_t* connection = Connection();
    const xcb_window_t native = NativeOf(window);
    if (connection == nullptr || native == XCB_WINDOW_NONE || answer == nullptr) return false;
    // A property of the game's own, so that a change of any other property on the window is not
    // taken for the answer.
    const xcb_atom_t property = Atom(connection, "_HUESTACK_SERVER_TIME");
    if (property == XCB_ATOM_NONE) return false;
    // Owned by the window, and deletes itself once it has answered.
    new ServerTimeAnswer(window, native, property, std::move(answer));
    // Appending nothing changes nothing but still makes the server send its
    // notice, stamped with its time (as ICCCM suggests for finding the time).
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, native, property, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
    return true;
}

void OnScreenStackingChange(QObject& context, std::function<void()> changed) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return;
    // The setup data belongs to the connection and is not freed.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(setup);
    if (screen.rem == 0) return;
    new StackingWatch(context, connection, screen.data->root, std::move(changed));
}

}  // namespace huestack::ui

namespace huestack::ui {

// Tells three cases apart: nullopt when the screen cannot be asked, 0 when no window has the
// keyboard, otherwise the window's id. InBackground relies on the difference: it takes nullopt as
// being in the background, but for 0 it first looks whether the game has just made a change of its
// own.
std::optional<WId> KeyboardWindowOnScreen(WId anyWindow) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || anyWindow == 0) return std::nullopt;
    const xcb_window_t root = RootOf(connection, static_cast<xcb_window_t>(anyWindow));
    if (root == XCB_WINDOW_NONE) return std::nullopt;
    if (ManagerRuns(connection, root)) {
        const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
        if (active == XCB_ATOM_NONE) return std::nullopt;
        const std::vector<std::uint32_t> window = ReadProperty(connection, root, active, XCB_ATOM_WINDOW);
        // A manager with no active window may leave the property out or set it to None; both give
        // 0.
        return window.empty() ? WId{0} : WId{window.front()};
    }
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus) return std::nullopt;
    // None, PointerRoot and the root itself: no window has the keyboard.
    if (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == root) {
        return WId{0};
    }
    return WId{focus->focus};
}

// True means only that the time was asked for; the activation follows when the notice comes, and
// its outcome is not reported. On false nothing has been sent, and the caller falls back on Qt's
// activateWindow().
bool ActivateAtServerTime(QWidget& window, bool handingOn) {
    xcb_connection_t* connection = Connection();
    const xcb_window_t native = NativeOf(window);
    if (connection == nullptr || native == XCB_WINDOW_NONE) return false;
    QPointer<QWidget> target = &window;
    return AskServerTime(window, [target, native, handingOn](std::uint32_t now) {
        xcb_connection_t* connection = Connection();
        // Time has passed since the request, so the window and the connection are both checked
        // again.
        if (!target || connection == nullptr) return;
        const xcb_window_t root = RootOf(connection, native);
        if (root == XCB_WINDOW_NONE) return;
        if (!ManagerRuns(connection, root)) {
            // With no manager to ask, the focus is set directly. The server ignores a time older
            // than its last change of focus, which is why a fresh one is needed. If the window
            // later disappears, the focus goes to its parent.
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, native, now);
            xcb_flush(connection);
            return;
        }
        constexpr std::uint32_t kFromAnApplication = 1;
        constexpr std::uint32_t kFromATool = 2;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = native;
        message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
        // Managers may turn down an application's own request to guard against stolen keyboards,
        // while the second value stands for a direct action of the user's. It is used when the
        // player has reached a window under a box and the keyboard is passed on to that box.
        message.data.data32[0] = handingOn ? kFromATool : kFromAnApplication;
        message.data.data32[1] = now;
        const QWindow* focus = QGuiApplication::focusWindow();
        // The requester's own active window, which helps a manager judge the request; 0 when Qt
        // knows of none.
        message.data.data32[2] = focus != nullptr ? static_cast<std::uint32_t>(focus->winId()) : 0;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    });
}

void OnPlayerReached(QObject& context, std::function<void(WId)> reached,
                     std::function<bool(WId)> keepFocusFromQt) {
    if (Connection() == nullptr) return;
    // Owned by the context, and ends with it.
    new KeyboardWatch(context, std::move(reached), std::move(keepFocusFromQt));
}

}  // namespace huestack::ui
