// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/x11windowsystem.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform {
namespace {

// How far below a child of the root a window manager may keep the client window.
constexpr int MaxFrameDepth = 4;
// Longest title read, in 32-bit units.
constexpr uint32_t MaxTitleUnits = 1024;

// Deleter for xcb replies, which xcb allocates with malloc and the caller must free.
struct FreeWithC
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeWithC>;

// The reply to a request; null when the request failed (the error is dropped,
// as for a window destroyed in the meantime).
template <typename ReplyFunction, typename Cookie>
auto takeReply(xcb_connection_t* c, ReplyFunction replyFunction, Cookie cookie)
{
    using T = std::remove_pointer_t<decltype(replyFunction(c, cookie, nullptr))>;
    // The reply type is deduced from the reply function, so this one helper serves every kind of
    // request.
    return Reply<T>(replyFunction(c, cookie, nullptr));
}

// Trailing NULs are trimmed, since a client may store the terminator with the title. Text not
// marked as UTF-8 is decoded as Latin-1.
QString propertyText(const xcb_get_property_reply_t* reply, bool utf8)
{
    const char* data = static_cast<const char*>(xcb_get_property_value(reply));
    int length = xcb_get_property_value_length(reply);
    while (length > 0 && data[length - 1] == '\0')
        --length;
    return utf8 ? QString::fromUtf8(data, length) : QString::fromLatin1(data, length);
}

xcb_client_message_event_t clientMessage(xcb_window_t window, xcb_atom_t type)
{
    // The event is zero-initialised, so unused data words are zero. Format 32 means its data is
    // read as five 32-bit words.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    return event;
}

} // namespace

struct X11WindowSystem::Connection
{
    xcb_connection_t* c = nullptr;
    xcb_ewmh_connection_t ewmh{};
    // Set only once the EWMH atoms have been interned, so the destructor wipes only what was
    // initialised.
    bool ewmhReady = false;
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t wmDeleteWindow = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    // The local host name, compared with a window's WM_CLIENT_MACHINE; empty when it could not be
    // read.
    QString hostName;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection()
    {
        if (ewmhReady)
            xcb_ewmh_connection_wipe(&ewmh);
        if (c)
            xcb_disconnect(c);
    }

    // Errors of requests without replies (a window gone before a message
    // reached it) arrive as events; nothing else is selected.
    void discardEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
            std::free(event);
    }

    std::vector<xcb_window_t> roots() const
    {
        std::vector<xcb_window_t> result;
        // One root per screen known to the EWMH connection.
        for (int i = 0; i < ewmh.nb_screens; ++i)
            result.push_back(ewmh.screens[i]->root);
        return result;
    }

    int screenOf(xcb_window_t root) const
    {
        for (int i = 0; i < ewmh.nb_screens; ++i) {
            if (ewmh.screens[i]->root == root)
                return i;
        }
        // A root that is not recognised falls back to screen 0.
        return 0;
    }

    // The root of the screen holding `window`; none when the window is gone.
    xcb_window_t rootOf(xcb_window_t window)
    {
        const auto geometry = takeReply(c, xcb_get_geometry_reply, xcb_get_geometry(c, window));
        return geometry ? geometry->root : xcb_window_t(XCB_NONE);
    }

    std::vector<xcb_window_t> childrenOf(const std::vector<xcb_window_t>& parents)
    {
        // All query-tree requests go out before any reply is read, so the server answers them in
        // one round trip rather than one per parent.
        std::vector<xcb_query_tree_cookie_t> cookies;
        cookies.reserve(parents.size());
        for (xcb_window_t parent : parents)
            cookies.push_back(xcb_query_tree(c, parent));
        std::vector<xcb_window_t> children;
        for (xcb_query_tree_cookie_t cookie : cookies) {
            const auto tree = takeReply(c, xcb_query_tree_reply, cookie);
            // A parent that has gone in the meantime simply contributes no children.
            if (!tree)
                continue;
            const xcb_window_t* first = xcb_query_tree_children(tree.get());
            children.insert(children.end(), first,
                            first + xcb_query_tree_children_length(tree.get()));
        }
        return children;
    }

    // One window per child of a root: the client found below it (the window
    // holding WM_STATE), else the child itself. Levels are walked breadth
    // first, every request of a level sent before its replies are read.
    std::vector<xcb_window_t> topLevelWindows()
    {
        const std::vector<xcb_window_t> tops = childrenOf(roots());
        // clients[i] is the client found under tops[i], and stays XCB_NONE until one is found.
        std::vector<xcb_window_t> clients(tops.size(), XCB_NONE);

        struct Node
        {
            size_t top;
            xcb_window_t window;
        };
        std::vector<Node> level;
        level.reserve(tops.size());
        for (size_t i = 0; i < tops.size(); ++i)
            level.push_back({i, tops[i]});

        for (int depth = 0; !level.empty(); ++depth) {
            std::vector<xcb_get_property_cookie_t> states;
            states.reserve(level.size());
            for (const Node& node : level)
                states.push_back(xcb_get_property(c, 0, node.window, wmState, XCB_ATOM_ANY, 0, 0));
            for (size_t i = 0; i < level.size(); ++i) {
                const auto state = takeReply(c, xcb_get_property_reply, states[i]);
                // The first window with WM_STATE found under a top is kept, even if others at the
                // same level also have it.
                if (state && state->type != XCB_NONE && clients[level[i].top] == XCB_NONE)
                    clients[level[i].top] = level[i].window;
            }
            // Subtrees of a top whose client has been found are not walked any further.
            std::erase_if(level, [&](const Node& node) { return clients[node.top] != XCB_NONE; });
            // With MaxFrameDepth 4, the root's child (level 0) and up to four levels below it are
            // checked for WM_STATE.
            if (depth == MaxFrameDepth)
                break;

            std::vector<xcb_query_tree_cookie_t> trees;
            trees.reserve(level.size());
            for (const Node& node : level)
                trees.push_back(xcb_query_tree(c, node.window));
            std::vector<Node> next;
            for (size_t i = 0; i < level.size(); ++i) {
                const auto tree = takeReply(c, xcb_query_tree_reply, trees[i]);
                if (!tree)
                    continue;
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                const int count = xcb_query_tree_children_length(tree.get());
                for (int k = 0; k < count; ++k)
                    next.push_back({level[i].top, children[k]});
            }
            level = std::move(next);
        }

        // A top with no WM_STATE found below it, such as an unmanaged window, stands for itself.
        for (size_t i = 0; i < tops.size(); ++i) {
            if (clients[i] == XCB_NONE)
                clients[i] = tops[i];
        }
        return clients;
    }
};

X11WindowSystem::X11WindowSystem(std::unique_ptr<Connection> connection) : d(std::move(connection))
{
}

X11WindowSystem::~X11WindowSystem() = default;

std::unique_ptr<X11WindowSystem> X11WindowSystem::open()
{
    auto connection = std::make_unique<Connection>();
    connection->c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, and has_error reports the
    // failure. On this early return, the Connection destructor still disconnects it.
    if (xcb_connection_has_error(connection->c))
        return nullptr;
    xcb_connection_t* c = connection->c;

    // The EWMH atoms and the three ICCCM atoms are all requested before any reply is awaited.
    xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(c, &connection->ewmh);
    const auto intern = [c](const char* name) {
        return xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    };
    const xcb_intern_atom_cookie_t wmState = intern("WM_STATE");
    const xcb_intern_atom_cookie_t wmDeleteWindow = intern("WM_DELETE_WINDOW");
    const xcb_intern_atom_cookie_t wmChangeState = intern("WM_CHANGE_STATE");
    if (!ewmhCookies)
        return nullptr;
    connection->ewmhReady = xcb_ewmh_init_atoms_replies(&connection->ewmh, ewmhCookies, nullptr);

    const auto atom = [c](xcb_intern_atom_cookie_t cookie) {
        const auto reply = takeReply(c, xcb_intern_atom_reply, cookie);
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    };
    connection->wmState = atom(wmState);
    connection->wmDeleteWindow = atom(wmDeleteWindow);
    connection->wmChangeState = atom(wmChangeState);
    // Any missing atom makes the whole X window system unavailable, and displayWindowSystem then
    // falls back to the dummy.
    if (!connection->ewmhReady || connection->wmState == XCB_NONE ||
        connection->wmDeleteWindow == XCB_NONE || connection->wmChangeState == XCB_NONE)
        return nullptr;
    char hostName[256] = {};
    // One byte is held back, so the buffer stays NUL-terminated even when the name is truncated.
    if (gethostname(hostName, sizeof hostName - 1) == 0)
        connection->hostName = QString::fromLatin1(hostName);
    return std::unique_ptr<X11WindowSystem>(new X11WindowSystem(std::move(connection)));
}

QList<WindowHandle> X11WindowSystem::findWindows(const QString& title)
{
    xcb_connection_t* c = d->c;
    d->discardEvents();
    const std::vector<xcb_window_t> candidates = d->topLevelWindows();

    struct Request
    {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t netWmName;
        xcb_get_property_cookie_t wmName;
    };
    std::vector<Request> requests;
    requests.reserve(candidates.size());
    for (xcb_window_t window : candidates) {
        // Three requests per candidate are all sent in one batch before any reply is read.
        requests.push_back(
            {xcb_get_window_attributes(c, window),
             xcb_get_property(c, 0, window, d->ewmh._NET_WM_NAME, d->ewmh.UTF8_STRING, 0,
                              MaxTitleUnits),
             xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, MaxTitleUnits)});
    }

    QList<WindowHandle> found;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const auto attributes =
            takeReply(c, xcb_get_window_attributes_reply, requests[i].attributes);
        const auto netWmName = takeReply(c, xcb_get_property_reply, requests[i].netWmName);
        const auto wmName = takeReply(c, xcb_get_property_reply, requests[i].wmName);
        // Input-only windows are never shown, so they are skipped.
        if (!attributes || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        QString windowTitle;
        // _NET_WM_NAME in UTF-8 is preferred. WM_NAME is the fallback, decoded as UTF-8 only when
        // it is typed so and as Latin-1 otherwise. A window with neither property is skipped.
        if (netWmName && netWmName->type == d->ewmh.UTF8_STRING && netWmName->format == 8)
            windowTitle = propertyText(netWmName.get(), true);
        else if (wmName && wmName->type != XCB_NONE && wmName->format == 8)
            windowTitle = propertyText(wmName.get(), wmName->type == d->ewmh.UTF8_STRING);
        else
            continue;
        // The whole title must match, with letter case ignored: "Setup" matches "SETUP" but not
        // "Setup - 1".
        if (windowTitle.compare(title, Qt::CaseInsensitive) == 0)
            found.append(candidates[i]);
    }
    return found;
}

qint64 X11WindowSystem::windowProcess(WindowHandle window)
{
    if (window == XCB_NONE)
        return 0;
    xcb_connection_t* c = d->c;
    d->discardEvents();
    const xcb_get_property_cookie_t pidCookie =
        xcb_get_property(c, 0, window, d->ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 0, 1);
    const xcb_get_property_cookie_t machineCookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_ANY, 0, MaxTitleUnits);
    const auto pid = takeReply(c, xcb_get_property_reply, pidCookie);
    const auto machine = takeReply(c, xcb_get_property_reply, machineCookie);
    // The process id is a single CARDINAL; a missing or malformed property gives 0.
    if (!pid || pid->format != 32 || xcb_get_property_value_length(pid.get()) < 4)
        return 0;
    // A window whose WM_CLIENT_MACHINE names another host gives 0, since its process id refers to
    // a process on that host. When no machine or no local name is known, the process id is
    // returned as it is.
    if (machine && machine->type != XCB_NONE && machine->format == 8 && !d->hostName.isEmpty()) {
        if (propertyText(machine.get(), false).compare(d->hostName, Qt::CaseInsensitive) != 0)
            return 0;
    }
    return *static_cast<const uint32_t*>(xcb_get_property_value(pid.get()));
}

void X11WindowSystem::requestClose(WindowHandle window)
{
    if (window == XCB_NONE)
        return;
    xcb_connection_t* c = d->c;
    d->discardEvents();
    const xcb_get_property_cookie_t protocolsCookie =
        xcb_icccm_get_wm_protocols(c, window, d->ewmh.WM_PROTOCOLS);
    bool takesDelete = false;
    xcb_icccm_get_wm_protocols_reply_t protocols;
    // Without a reply, takesDelete stays false and the window manager is asked to close the window
    // instead.
    if (xcb_icccm_get_wm_protocols_reply(c, protocolsCookie, &protocols, nullptr)) {
        takesDelete = std::find(protocols.atoms, protocols.atoms + protocols.atoms_len,
                                d->wmDeleteWindow) != protocols.atoms + protocols.atoms_len;
        xcb_icccm_get_wm_protocols_reply_wipe(&protocols);
    }
    if (takesDelete) {
        // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW is sent to the window itself, so the
        // program can close the window on its own terms.
        xcb_client_message_event_t event = clientMessage(window, d->ewmh.WM_PROTOCOLS);
        event.data.data32[0] = d->wmDeleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
    } else {
        // Otherwise the window manager is asked through _NET_CLOSE_WINDOW on the window's screen;
        // a window that is already gone gets nothing.
        const xcb_window_t root = d->rootOf(window);
        if (root == XCB_NONE)
            return;
        xcb_ewmh_request_close_window(&d->ewmh, d->screenOf(root), window, XCB_CURRENT_TIME,
                                      XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    }
    // xcb buffers requests, and no reply will force them out, so they are flushed here.
    xcb_flush(c);
}

void X11WindowSystem::requestIconify(WindowHandle window)
{
    if (window == XCB_NONE)
        return;
    xcb_connection_t* c = d->c;
    d->discardEvents();
    const xcb_window_t root = d->rootOf(window);
    if (root == XCB_NONE)
        return;
    // WM_CHANGE_STATE with IconicState is sent to the root with the substructure masks, so that
    // the window manager receives it.
    xcb_client_message_event_t event = clientMessage(window, d->wmChangeState);
    event.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

bool X11WindowSystem::isShownNormally(WindowHandle window)
{
    if (window == XCB_NONE)
        return false;
    xcb_connection_t* c = d->c;
    d->discardEvents();
    const auto state = takeReply(c, xcb_get_property_reply,
                                 xcb_get_property(c, 0, window, d->wmState, d->wmState, 0, 2));
    // A window without WM_STATE has not yet been taken on by the window manager, so it counts as
    // not shown.
    if (!state || state->format != 32 || xcb_get_property_value_length(state.get()) < 4)
        return false;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(state.get()));
    return values[0] == XCB_ICCCM_WM_STATE_NORMAL;
}

void X11WindowSystem::beep()
{
    d->discardEvents();
    // A percentage of 0 rings the bell at the server's base volume.
    xcb_bell(d->c, 0);
    xcb_flush(d->c);
}

} // namespace platform
