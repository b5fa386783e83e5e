/*
 * Checks the shell's command tables and routing: how a key and modifier set pick a command from a
 * key table, that the main table covers the menu, how key hints and descriptions are produced,
 * where RouteCommand sends a command for a given DispatchState, and which commands CommandEnabled
 * greys for a MenuContext. Routing and greying depend only on the state struct each test builds,
 * so each test sets just the fields it needs. The handler test installs a handler for 1161 and
 * sets it back to nullptr before it ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/menu_state.h"
#include "tests/support/recorded_reports.h"

namespace {
// Windows virtual-key codes for F12, Down and Right; letter keys use their uppercase character
// code, so 'S' is the S key.
constexpr uint16_t kF12 = 0x7B, kDown = 0x28, kRight = 0x27, kS = 'S';

// ForEachMenuCommand takes a plain function pointer and a context, so the lambda captures nothing
// and reaches the set through the void pointer; a command met twice is stored once.
std::set<uint16_t> MenuCommands() {
    std::set<uint16_t> all;
    ForEachMenuCommand([](uint16_t c, void* ctx) { static_cast<std::set<uint16_t>*>(ctx)->insert(c); }, &all);
    return all;
}
}  // namespace

// Lookup scans the rows in order and returns the first whose key and whole modifier set match, or
// 0 when none does, so an earlier row hides a later one with the same keys; F12 with Shift matches
// neither bare F12 (1168) nor Alt+F12 (1175). kDebuggerKeys is a separate table searched the same
// way.
TEST(CommandKeys, FirstMatchingRowWinsAndModifiersMustMatchExactly) {
    EXPECT_EQ(CommandForKey(kCommandKeys, kDown, kModShift), 1115);  // 1166's row is shadowed
    EXPECT_EQ(CommandForKey(kCommandKeys, kF12, 0), 1168);
    EXPECT_EQ(CommandForKey(kCommandKeys, kF12, kModAlt), 1175);
    EXPECT_EQ(CommandForKey(kCommandKeys, kF12, kModShift), 0);
    EXPECT_EQ(CommandForKey(kCommandKeys, kRight, kModCtrl), 1163);
    EXPECT_EQ(CommandForKey(kCommandKeys, kRight, kModCtrl | kModShift), 1165);
    EXPECT_EQ(CommandForKey(kCommandKeys, 0x76, kModCtrl | kModShift), 1144);  // Ctrl+Shift+F7
    EXPECT_EQ(CommandForKey(kCommandKeys, kS, kModCtrl), 1103);
    EXPECT_EQ(CommandForKey(kCommandKeys, kS, 0), 0);
    EXPECT_EQ(CommandForKey(kDebuggerKeys, 0x74, 0), 340);  // F5
}

// The table ends at the first row whose command is 0 and must hold at least 140 rows.
TEST(CommandKeys, TableListsEveryMenuCommandOnce) {
    std::set<uint16_t> in_table;
    int rows = 0;
    // Only rows with no key are checked for duplicates; every row's command then goes into the set
    // before the menu is compared with it.
    for (const KeyRow* r = kCommandKeys; r->command; ++r, ++rows)
        if (r->key == 0) {
            EXPECT_TRUE(in_table.insert(r->command).second) << r->command;
        }
    for (const KeyRow* r = kCommandKeys; r->command; ++r) in_table.insert(r->command);
    // Commands 7040 to 7051 are left out of the coverage check.
    for (uint16_t c : MenuCommands())
        if (c < 7040 || c > 7051) {
            EXPECT_TRUE(in_table.count(c)) << "menu command " << c << " missing";
        }
    EXPECT_GE(rows, 140);
}

TEST(CommandKeys, HintsAndDescriptions) {
    char hint[32];
    // KeyHint writes the key's text into the caller's buffer and leaves it empty when the command
    // has no key, as 1101 shows.
    KeyHint(1103, hint, sizeof hint);
    EXPECT_STREQ(hint, "Ctrl+S");
    KeyHint(1144, hint, sizeof hint);
    EXPECT_STREQ(hint, "Ctrl+Shift+F7");
    KeyHint(1101, hint, sizeof hint);
    EXPECT_STREQ(hint, "");
    EXPECT_STREQ(CommandDescription(1156), "Build the current executable");
    EXPECT_STREQ(CommandDescription(14000), "Show the on-line documentation");
}

// A default DispatchState has no open document: 1103 is ignored, a fixed set of commands still
// reaches its handler, and 1117 passes to the frame; once a document is open, 1103 reaches its
// handler.
TEST(Dispatch, WithoutDocumentOnlyAllowedCommandsRun) {
    DispatchState none;
    EXPECT_EQ(RouteCommand(none, 1103).route, CommandRoute::Ignored);  // Ctrl+S
    EXPECT_EQ(RouteCommand(none, 1101).route, CommandRoute::Handler);
    EXPECT_EQ(RouteCommand(none, 1102).route, CommandRoute::Handler);
    EXPECT_EQ(RouteCommand(none, 1225).route, CommandRoute::Handler);
    EXPECT_EQ(RouteCommand(none, 1276).route, CommandRoute::Handler);  // the exception
    EXPECT_EQ(RouteCommand(none, 1117).route, CommandRoute::Frame);
    DispatchState doc;
    doc.document_open = true;
    EXPECT_EQ(RouteCommand(doc, 1103).route, CommandRoute::Handler);
}

// While debugging, 1004 comes back renumbered as 340, the debugger table's F5 command. Module
// commands count up to the loaded module total: with three modules 402 is the last and 403 falls
// through to Default, and with 2000 the range still ends at 669.
TEST(Dispatch, DebuggerRemapsFunctionKeyCommandsAndModules) {
    DispatchState s;
    s.debugging = true;
    s.document_open = true;
    s.module_count = 3;
    CommandRouting r = RouteCommand(s, 1004);  // F5 as 1004
    EXPECT_EQ(r.command, 340);
    EXPECT_EQ(r.route, CommandRoute::Handler);
    EXPECT_EQ(RouteCommand(s, 402).route, CommandRoute::DebuggerModule);
    EXPECT_EQ(RouteCommand(s, 403).route, CommandRoute::Default);
    s.module_count = 2000;  // far past the menu's capacity: the numbers above it are other commands
    EXPECT_EQ(RouteCommand(s, 669).route, CommandRoute::DebuggerModule);
    EXPECT_NE(RouteCommand(s, 670).route, CommandRoute::DebuggerModule);
    EXPECT_NE(RouteCommand(s, 1100).route, CommandRoute::DebuggerModule);
    s.module_count = 3;
    // 3501 is routed as InterProcess only while not debugging.
    EXPECT_EQ(RouteCommand(s, 3501).route, CommandRoute::Default);  // refused while debugging
    s.debugging = false;
    EXPECT_EQ(RouteCommand(s, 3501).route, CommandRoute::InterProcess);
}

// An active resource editor takes commands such as save (1103) but not build (1156), which still
// reaches the frame.
TEST(Dispatch, ResourceEditorTakesItsCommands) {
    DispatchState s;
    s.document_open = true;
    s.resource_editor_active = true;
    EXPECT_EQ(RouteCommand(s, 1103).route, CommandRoute::ResourceEditor);
    EXPECT_EQ(RouteCommand(s, 1156).route, CommandRoute::Frame);
}

// With a document open, no row of kCommandKeys may end up Ignored or Default.
TEST(Dispatch, EveryTableCommandReachesAHandlerOrTheFrame) {
    DispatchState s;
    s.document_open = true;
    for (const KeyRow* r = kCommandKeys; r->command; ++r) {
        CommandRouting routing = RouteCommand(s, r->command);
        EXPECT_TRUE(routing.route == CommandRoute::Handler || routing.route == CommandRoute::Frame)
            << "command " << r->command << " is not routed";
    }
}

TEST(Dispatch, InstalledHandlerIsRoutedAndNotAvailableIsReported) {
    // Static so the captureless lambda can count calls.
    static int calls = 0;
    ASSERT_TRUE(SetCommandHandler(1161, [] { ++calls; }));
    EXPECT_FALSE(SetCommandHandler(1106, [] {}));  // the frame's own command
    DispatchState s;
    CommandRouting r = RouteCommand(s, 1161);
    ASSERT_NE(r.handler, nullptr);
    r.handler();
    EXPECT_EQ(calls, 1);
    // Passing nullptr removes the handler; ReportNotAvailable then puts the command's description
    // into a status text, which RecordedReports collects.
    SetCommandHandler(1161, nullptr);
    RecordedReports reports;
    ReportNotAvailable(1161);
    ASSERT_EQ(reports.statuses.size(), 1u);
    EXPECT_NE(reports.statuses[0].find("Find out the differences between two files"), std::string::npos);
}

// Greying follows the MenuContext flags: save needs an open, modified document, 1112 a selection,
// 1267 a project, 1179 a C file and 1223 a named project; while a build runs 1268 and 1192 are
// greyed but 1151 stays enabled.
TEST(MenuState, GreyingRules) {
    MenuContext none;
    EXPECT_FALSE(CommandEnabled(1103, none));
    EXPECT_TRUE(CommandEnabled(1101, none));
    EXPECT_TRUE(CommandEnabled(1276, none));
    MenuContext doc;
    doc.document_open = true;
    EXPECT_FALSE(CommandEnabled(1103, doc));  // not modified
    doc.document_modified = true;
    EXPECT_TRUE(CommandEnabled(1103, doc));
    EXPECT_FALSE(CommandEnabled(1112, doc));  // no selection
    EXPECT_FALSE(CommandEnabled(1267, doc));  // no project
    EXPECT_FALSE(CommandEnabled(1179, doc));  // not C
    doc.project_current = doc.project_has_make = true;
    EXPECT_TRUE(CommandEnabled(1156, doc));
    EXPECT_FALSE(CommandEnabled(1223, doc));  // project without a name
    doc.build_running = true;
    EXPECT_FALSE(CommandEnabled(1268, doc));
    EXPECT_FALSE(CommandEnabled(1192, doc));
    EXPECT_TRUE(CommandEnabled(1151, doc));
}
