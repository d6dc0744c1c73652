// A screen reader's view of one program, over AT-SPI: it walks the program's tree from the desktop, does actions,
// sets texts, and keeps the events a screen reader listens to. Commands come one a line on standard input, each
// answered by one line of JSON on standard output:
//   walk                 every node of the program (its process id is the first argument), parents first
//   node PATH            one node, read afresh
//   do PATH ACTION       does the named action
//   settext PATH TEXT    sets an editable text's contents
//   events               the events heard since the last time, then forgets them
// Nodes are named by their object path on the accessibility bus.

#include <atspi/atspi.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

int programPid = 0;
std::map<std::string, AtspiAccessible*> known;
std::vector<std::string> heard;

std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text ? text : ""; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += char(u);
        }
    }
    return out + "\"";
}

std::string pathOf(AtspiAccessible* node) {
    return node ? ATSPI_OBJECT(node)->path : "";
}

AtspiAccessible* remember(AtspiAccessible* node) {
    const std::string path = pathOf(node);
    auto found = known.find(path);
    if (found != known.end()) {
        if (found->second != node) {
            g_object_unref(found->second);
            found->second = static_cast<AtspiAccessible*>(g_object_ref(node));
        }
        return found->second;
    }
    known[path] = static_cast<AtspiAccessible*>(g_object_ref(node));
    return node;
}

std::string stateNames(AtspiAccessible* node) {
    std::string out = "[";
    AtspiStateSet* set = atspi_accessible_get_state_set(node);
    if (set) {
        GArray* states = atspi_state_set_get_states(set);
        auto* type = static_cast<GEnumClass*>(g_type_class_ref(ATSPI_TYPE_STATE_TYPE));
        for (guint i = 0; states && i < states->len; ++i) {
            const GEnumValue* value = g_enum_get_value(type, g_array_index(states, AtspiStateType, i));
            out += (i ? "," : "") + quoted(value ? value->value_nick : "?");
        }
        g_type_class_unref(type);
        if (states)
            g_array_free(states, TRUE);
        g_object_unref(set);
    }
    return out + "]";
}

std::string described(AtspiAccessible* node, AtspiAccessible* parent, int depth) {
    atspi_accessible_clear_cache(node);
    GError* error = nullptr;
    std::string out = "{\"path\":" + quoted(pathOf(node).c_str());
    out += ",\"parent\":" + quoted(pathOf(parent).c_str());
    out += ",\"depth\":" + std::to_string(depth);
    gchar* role = atspi_accessible_get_role_name(node, &error);
    g_clear_error(&error);
    out += ",\"role\":" + quoted(role);
    g_free(role);
    gchar* name = atspi_accessible_get_name(node, &error);
    g_clear_error(&error);
    out += ",\"name\":" + quoted(name);
    g_free(name);
    gchar* description = atspi_accessible_get_description(node, &error);
    g_clear_error(&error);
    out += ",\"description\":" + quoted(description);
    g_free(description);
    out += ",\"states\":" + stateNames(node);
    out += ",\"childCount\":" + std::to_string(atspi_accessible_get_child_count(node, &error));
    g_clear_error(&error);
    out += ",\"interfaces\":[";
    if (GArray* interfaces = atspi_accessible_get_interfaces(node)) {
        for (guint i = 0; i < interfaces->len; ++i)
            out += (i ? "," : "") + quoted(g_array_index(interfaces, gchar*, i));
        g_array_free(interfaces, TRUE);
    }
    out += "],\"actions\":[";
    if (AtspiAction* action = atspi_accessible_get_action_iface(node)) {
        const int count = atspi_action_get_n_actions(action, &error);
        g_clear_error(&error);
        for (int i = 0; i < count; ++i) {
            gchar* actionName = atspi_action_get_action_name(action, i, &error);
            g_clear_error(&error);
            out += (i ? "," : "") + quoted(actionName);
            g_free(actionName);
        }
        g_object_unref(action);
    }
    out += "]";
    if (AtspiText* text = atspi_accessible_get_text_iface(node)) {
        gchar* contents = atspi_text_get_text(text, 0, -1, &error);
        g_clear_error(&error);
        out += ",\"text\":" + quoted(contents);
        g_free(contents);
        g_object_unref(text);
    }
    if (AtspiValue* value = atspi_accessible_get_value_iface(node)) {
        out += ",\"value\":" + std::to_string(atspi_value_get_current_value(value, &error));
        g_clear_error(&error);
        g_object_unref(value);
    }
    return out + "}";
}

std::string seen;

AtspiAccessible* program() {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(desktop, &error);
    g_clear_error(&error);
    seen = std::to_string(count) + " on the desktop:";
    AtspiAccessible* found = nullptr;
    for (int i = 0; i < count && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (!app)
            continue;
        const int pid = int(atspi_accessible_get_process_id(app, &error));
        if (error)
            seen += std::string(" (") + error->message + ")";
        g_clear_error(&error);
        seen += " " + std::to_string(pid);
        if (pid == programPid) {
            atspi_accessible_set_cache_mask(app, ATSPI_CACHE_NONE);
            found = remember(app);
        }
        g_clear_error(&error);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

void walk(AtspiAccessible* node, AtspiAccessible* parent, int depth, std::string& out, int& budget,
          bool underPopUp = false) {
    if (--budget < 0 || depth > 60)
        return;
    if (out.size() > 1)
        out += ",";
    const std::string self = described(node, parent, depth);
    out += self;
    // What is not showing is heard of but not walked into, as a screen reader does not read a hidden window.
    // A pop-up's closed list is read all the same: it says which choice is the current one.
    underPopUp = underPopUp || self.find("\"role\":\"combo box\"") != std::string::npos;
    if (depth > 0 && !underPopUp && self.find("\"showing\"") == std::string::npos)
        return;
    GError* error = nullptr;
    const int count = atspi_accessible_get_child_count(node, &error);
    g_clear_error(&error);
    for (int i = 0; i < count && i < 400; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
        g_clear_error(&error);
        if (!child)
            continue;
        walk(remember(child), node, depth + 1, out, budget, underPopUp);
        g_object_unref(child);
    }
}

void onEvent(AtspiEvent* event, void*) {
    AtspiAccessible* source = event->source;
    std::string line = "{\"type\":" + quoted(event->type) + ",\"detail1\":" + std::to_string(event->detail1);
    if (source) {
        remember(source);
        GError* error = nullptr;
        line += ",\"source\":" + quoted(pathOf(source).c_str());
        gchar* name = atspi_accessible_get_name(source, &error);
        g_clear_error(&error);
        line += ",\"name\":" + quoted(name);
        g_free(name);
        gchar* role = atspi_accessible_get_role_name(source, &error);
        g_clear_error(&error);
        line += ",\"role\":" + quoted(role);
        g_free(role);
    }
    if (G_VALUE_HOLDS(&event->any_data, ATSPI_TYPE_ACCESSIBLE))
        if (auto* other = static_cast<AtspiAccessible*>(g_value_get_object(&event->any_data)))
            line += ",\"other\":" + quoted(remember(other) ? pathOf(other).c_str() : "");
    heard.push_back(line + "}");
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

std::string answer(const std::string& command) {
    const std::string verb = command.substr(0, command.find(' '));
    const std::string rest = command.size() > verb.size() ? command.substr(verb.size() + 1) : std::string();
    const std::string path = rest.substr(0, rest.find(' '));
    const std::string argument = rest.size() > path.size() ? rest.substr(path.size() + 1) : std::string();
    if (verb == "walk") {
        AtspiAccessible* app = program();
        if (!app)
            return "{\"error\":" + quoted(("the program is not on the desktop; " + seen).c_str()) + "}";
        std::string out = "[";
        int budget = 20000;
        walk(app, nullptr, 0, out, budget);
        return "{\"nodes\":" + out + "]}";
    }
    if (verb == "events") {
        std::string out = "{\"events\":[";
        for (size_t i = 0; i < heard.size(); ++i)
            out += (i ? "," : "") + heard[i];
        heard.clear();
        return out + "]}";
    }
    auto found = known.find(path);
    if (found == known.end())
        return "{\"error\":" + quoted(("unknown node " + path).c_str()) + "}";
    AtspiAccessible* node = found->second;
    GError* error = nullptr;
    if (verb == "node")
        return "{\"node\":" + described(node, nullptr, 0) + "}";
    if (verb == "do") {
        AtspiAction* action = atspi_accessible_get_action_iface(node);
        if (!action)
            return "{\"done\":false}";
        const int count = atspi_action_get_n_actions(action, &error);
        g_clear_error(&error);
        bool done = false;
        for (int i = 0; i < count && !done; ++i) {
            gchar* actionName = atspi_action_get_action_name(action, i, &error);
            g_clear_error(&error);
            if (actionName && argument == actionName) {
                done = atspi_action_do_action(action, i, &error);
                g_clear_error(&error);
            }
            g_free(actionName);
        }
        g_object_unref(action);
        return std::string("{\"done\":") + (done ? "true" : "false") + "}";
    }
    if (verb == "settext") {
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(node);
        bool done = editable && atspi_editable_text_set_text_contents(editable, argument.c_str(), &error);
        g_clear_error(&error);
        if (editable)
            g_object_unref(editable);
        return std::string("{\"done\":") + (done ? "true" : "false") + "}";
    }
    return "{\"error\":\"unknown command\"}";
}

gboolean onInput(GIOChannel* channel, GIOCondition condition, void* loop) {
    gchar* line = nullptr;
    gsize length = 0;
    if ((condition & G_IO_IN) &&
        g_io_channel_read_line(channel, &line, &length, nullptr, nullptr) == G_IO_STATUS_NORMAL) {
        std::string command(line, length);
        g_free(line);
        while (!command.empty() && (command.back() == '\n' || command.back() == '\r'))
            command.pop_back();
        const std::string reply = answer(command);
        std::fwrite(reply.data(), 1, reply.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return TRUE;
    }
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    programPid = std::atoi(argv[1]);
    if (atspi_init() > 1)
        return 3;
    AtspiEventListener* listener = atspi_event_listener_new(&onEvent, nullptr, nullptr);
    for (const char* type : {"focus:", "object:state-changed", "object:selection-changed",
                             "object:active-descendant-changed", "window:activate", "window:deactivate"})
        atspi_event_listener_register(listener, type, nullptr);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), &onInput, loop);
    std::fputs("{\"ready\":true}\n", stdout);
    std::fflush(stdout);
    g_main_loop_run(loop);
    return 0;
}
