#pragma once
// Every command by its menu item id, one row each with what it does. A command's one-line
// description is the message of id command + 7000 (shell/messages.inc); the key table
// (shell/command_keys.cpp), the menu (shell/main_menu.cpp) and the handler table
// (shell/dispatch.cpp) name commands only through these constants.
#include <cstdint>

enum Command : uint16_t {
    // Debugger commands: the debugger key table maps F2, F7, F5, F8, F4 and F9 to these.
    kCmdDebugInsertBreakpoint = 300,  // F2 while debugging: toggle the breakpoint of the caret line
    kCmdDebugRunToCursor = 330,       // F7: run to the caret line
    kCmdDebugGo = 340,                // F5: run on
    kCmdDebugStepIn = 350,            // F8: step into calls
    kCmdDebugStepOver = 360,          // F4: step over a line at the same level
    kCmdDebugStepOut = 670,           // F9: step out of the function
    kCmdDebugModuleFirst = 400,       // 400 + n: open module n's source (Modules menu)
    kCmdDebugModuleLast = 669,        // the last free number below the next command
    kCmdDebugSetNextStatement = 3004,  // continue at the caret line
    kCmdDebugEvaluate = 3009,          // Evaluate expression
    kCmdDebugStop = 100,               // Stop debugging: the program leaves through its exit path
    kCmdDebugBreak = 3005,             // Break: suspend the running program
    kCmdDebugRestart = 3006,           // Restart the program under the debugger
    kCmdDebugLog = 3007,               // show the debugger log
    kCmdDebugUnnamed3008 = 3008,
    kCmdDebugUnnamed3010 = 3010,
    // The stopped program's values: the debugger window's views, watches, the display base.
    kCmdDebugCallStack = 3040,    // S&tack: the call stack with each frame's parameters
    kCmdDebugLocals = 3041,       // the locals of the current (or chosen) frame
    kCmdDebugAuto = 3042,         // the variables of the lines around the current line
    kCmdDebugRawStack = 3043,     // the stack words from ESP
    kCmdDebugWatchWindow = 3044,  // &Watchs: the watch window
    kCmdDebugAddWatch = 3045,     // Add watch (Insert watch...)
    kCmdDebugDeleteWatch = 3046,  // Delete watch: the selected one
    kCmdDebugBase16 = 3047,       // values in hexadecimal
    kCmdDebugBase10 = 3048,       // values in decimal
    kCmdDebugDataBreakpoint = 3049,  // the watch window's selected watch stops the program when written
    kCmdDebugDisassembly = 3060,       // Machine instructions: the disassembly window
    kCmdDebugMemory = 3061,            // the memory window
    kCmdDebugMachineState = 3062,      // CPU: the machine-state window
    kCmdDebugProgramInfo = 3063,       // Info: the "Program information" sheet
    kCmdDebugMoreModules = 3064,       // the modules past the menu's capacity, in a list
    // Keys sent as commands 1000-1012 are remapped while debugging (command - 888 = key).
    kCmdDebugKeyFirst = 1000,
    kCmdDebugKeyLast = 1012,

    // Files
    kCmdNewFile = 1101,        // Create a new file
    kCmdOpenFile = 1102,       // Open a new file
    kCmdSave = 1103,           // Save the current file
    kCmdSaveAs = 1104,         // Save the current file under another name
    kCmdPrint = 1105,          // Print the current file
    kCmdExit = 1106,           // Alt+X, Alt+F4
    kCmdAbout = 1107,          // About box
    kCmdClose = 1109,          // Close the current file
    kCmdCloseFile = 1129,      // Close the current file
    kCmdOpenAgain = 1127,      // Open (second route)
    kCmdOpenNamed = 1117,      // open the file named by the command's parameter
    kCmdQuit = 1140,           // Quit Morla
    kCmdExitCloseAll = 1128,   // exit, closing each window first
    kCmdInsertFile = 1139,     // Insertion of a file at the position of the cursor
    kCmdReload = 1151,         // Reload a file from disk
    kCmdSaveAll = 1167,        // Save all modified files
    kCmdRecentFirst = 1214,    // 1214-1217: the four recent files
    kCmdRecentLast = 1217,
    kCmdBinaryEdit = 1200,     // Edit a file in binary mode
    kCmdFileProperties = 1118,  // Shift+Esc: properties of the current file
    kCmdCopyToFile = 1126,     // Copy the clipboard to a file
    kCmdSetDirectory = 1159,   // Establish the current directory

    // Editing
    kCmdUndo = 1110,           // Undo the last action done within the editor
    kCmdCut = 1111,            // Erase the selection
    kCmdCopy = 1112,           // Copy the selection to the clipboard
    kCmdPaste = 1113,          // Copy the clipboard at the current cursor position
    kCmdClearClipboard = 1114,  // Erase the contents of the clipboard
    kCmdSelectDown = 1115,     // Shift+Down
    kCmdSelectDownShadowed = 1166,
    kCmdSelectUp = 1153,       // Shift+Up
    kCmdSelectRight = 1154,    // Shift+Right
    kCmdSelectLeft = 1155,     // Shift+Left
    kCmdSelectLineEnd = 1188,  // Shift+End
    kCmdSelectLineStart = 1199,  // Shift+Home
    kCmdSelectPageUp = 1211,   // Shift+PageUp
    kCmdSelectPageDown = 1212,  // Shift+PageDown
    kCmdSelectTop = 1171,      // Ctrl+Shift+Home
    kCmdSelectBottom = 1172,   // Ctrl+Shift+End
    kCmdSelectWordRight = 1165,  // Ctrl+Shift+Right
    kCmdSelectWordLeft = 1272,   // Ctrl+Shift+Left
    kCmdWordRight = 1163,      // Ctrl+Right
    kCmdWordLeft = 1164,       // Ctrl+Left
    kCmdWordRightShadowed = 1207,
    kCmdWordLeftShadowed = 1208,
    kCmdMatchBrace = 1116,     // F11: matching brace or #if/#else/#endif
    kCmdMarkBlock = 1170,      // Select all text in the current block
    kCmdSpacesToTabs = 1189,   // Replace the spaces by tabs if possible
    kCmdTabsToSpaces = 1190,   // Replace tabs by the corresponding number of spaces
    kCmdRecenter = 1191,       // Center the cursor in the window
    kCmdBraceLevels = 1220,    // Show the braces level of the current file
    kCmdComplete = 1280,       // Esc: complete the identifier before the caret
    kCmdCopyFunction = 1201,   // Copy the definition of a function into the clipboard
    kCmdFunctionDescription = 1176,  // Edit a standard comment at the beginning of a function
    kCmdFileDescription = 1183,      // Add/edit the description for the current file
    kCmdShowChanges = 1177,    // Show changes done since the last save
    kCmdReformat = 1178,       // Format a C source file
    kCmdTimeStamp = 1182,      // Install a time stamp that will be maintained automatically

    // Moving and searching
    kCmdTop = 1121,            // Ctrl+Home
    kCmdEnd = 1122,            // Ctrl+End
    kCmdGoToLine = 1123,       // Ctrl+G
    kCmdGoToLineOrFunction = 1264,  // Set cursor at a line or function.
    kCmdReplace = 1120,        // Replace a character string by another
    kCmdFindNext = 1135,       // F3: Repeat the last search forwards
    kCmdFindPrevious = 1136,   // Ctrl+F3: Repeat the last search backwards
    kCmdFind = 1137,           // Alt+F3: Search for a text string
    kCmdGrep = 1150,           // Search for an expression in a set of files
    kCmdSetBookmark = 1142,    // F7: Establish a book mark at the current position
    kCmdGoToBookmark = 1143,   // Ctrl+F7
    kCmdNextBookmark = 1144,   // Ctrl+Shift+F7
    kCmdDeleteBookmark = 1145,
    kCmdFunctionList = 1168,   // F12: Show the list of all functions in the current file
    kCmdStructureList = 1175,  // Alt+F12: Show the definitions of all defined structures
    kCmdFindFunction = 1185,   // Search for a function definition
    kCmdDefinition = 1158,     // F8: Goto the definition of the symbol under the cursor
    kCmdUsage = 1204,          // Ctrl+F8: Show all lines that reference the symbol under the cursor
    kCmdStructureUsage = 1205,  // Structure usage in the current file
    kCmdNextFunction = 1209,
    kCmdPreviousFunction = 1210,
    kCmdIdentifyExecutable = 1184,  // Identify the components of an executable

    // Projects
    kCmdConfiguration = 1119,  // Configure the compiler, editor, project, etc
    kCmdProjectCreate = 1229,  // Create a project
    kCmdProjectOpen = 1225,    // Load a project
    kCmdProjectClose = 1198,   // Close a project and all its windows
    kCmdProjectErase = 1246,   // Erase a project description
    kCmdProjectFiles = 1231,   // Project files maintenance
    kCmdProjectParameters = 1228,  // Establish the parameters of a project
    kCmdProjectExport = 1274,  // Write a project's definition to disk
    kCmdProjectImport = 1275,  // Read a project definition from disk
    kCmdProjectOpenAll = 1276,  // Load all project files in the editor
    kCmdProjectOutline = 1262,  // Show a project's file hierarchy
    kCmdDocumentListing = 1130,  // Nb. of lines/bytes in each loaded file
    kCmdCustomizeKeys = 1248,  // Customize the keyboard
    kCmdUnnamed1125 = 1125,    // no key, allowed without a document; greyed when settings are not saved
    kCmdUnnamed1157 = 1157,    // no key, allowed without a document
    kCmdUnnamed1160 = 1160,    // no key, allowed without a document

    // Building and running
    kCmdMake = 1156,           // F9: Build the current executable
    kCmdMakeResults = 1192,    // Show the results of the last 'Make'
    kCmdLink = 1271,
    kCmdGenerateMakefile = 1267,
    kCmdRebuildAll = 1270,     // Erase all object files and recompile
    kCmdDebugger = 1268,       // F5: Start the debugger
    kCmdBreakpoints = 1245,    // Manage breakpoints
    kCmdToggleBreakpoint = 1273,  // F2: Toggle breakpoint in the current line
    kCmdCompileFile = 1290,    // Compile the current file
    kCmdExecuteProject = 1295,  // Ctrl+F5: execute the project's program
    kCmdExecute = 1124,        // Run a program
    kCmdProfile = 1250,        // Find out where your program spends its time
    kCmdHelpOnWord = 1296,     // F1: help for the item under the caret
    kCmdUtilities = 1152,      // the user utilities dialog
    kCmdUtilityFirst = 1300,   // 1300-1311: user utilities (Shift+F1..F12)
    kCmdUtilityLast = 1311,
    kCmdUtilityExtra = 1312,

    // Analysis
    kCmdObjXref = 1257,        // Cross reference object files: '.obj'
    kCmdFunctionTree = 1195,   // Show the function tree
    kCmdGenerateHelp = 1169,   // Generation of a .hlp using a C source
    kCmdStringTable = 1219,    // Generate a table of character strings
    kCmdFileMetrics = 1179,    // Plot the measures of all functions in the current file
    kCmdFunctionMetrics = 1180,  // Measure a function's metrics
    kCmdPrototypes = 1181,     // Generation of the function prototypes
    kCmdXrefReport = 1174,     // Cross references of all functions in all loaded files
    kCmdGlobals = 1193,        // Show the global variables of the current file
    kCmdLocals = 1187,         // Show the local variables of a function
    kCmdCommonSymbols = 1194,  // Show the common symbols of two C sources
    kCmdAudit = 1203,          // Generate documentation report for all loaded functions
    kCmdDiff = 1161,           // Find out the differences between two files
    kCmdApplyPatch = 1251,
    kCmdExecutableStats = 1297,

    // Versions
    kCmdCmsPut = 1222,         // Save the current file in a CMS data base
    kCmdCmsGet = 1223,         // Get a file from a CMS data base
    kCmdCmsGetAll = 1224,      // Get all files associated with a project
    kCmdCmsLocks = 1226,       // Review/Modify the locks
    kCmdCmsRevisions = 1227,   // See all versions saved under a CMS data base
    kCmdCmsPreferences = 1230,  // Establish the preferences for CMS
    kCmdCmsDifferences = 1232,  // Visualize the differences between two versions of a file
    kCmdCmsGetRelease = 1234,  // Get a release
    kCmdCmsSaveRelease = 1235,  // Save a release (set of files and versions)
    kCmdCmsDefaults = 1236,    // Establish the default version for a CMS data base
    kCmdCmsShowRelease = 1237,
    kCmdCmsPutAll = 1238,      // Save incrementally all files from a project
    kCmdCmsLog = 1239,         // Review all operations done to a CMS data base
    kCmdCmsErase = 1240,       // Erase a version from a CMS data base
    kCmdCmsChangeLocks = 1241,  // Change the locks
    kCmdCmsQuery = 1242,       // Query a CMS base
    kCmdCmsOperations = 1243,  // Review all operations done for all CMS data bases
    kCmdCmsFunctionHistory = 1244,

    // Windows and help
    kCmdCascade = 1131,        // Position the windows one after the other
    kCmdTile = 1132,           // Tile the windows
    kCmdArrangeIcons = 1133,   // Reorganize the icons
    kCmdSideBySide = 1254,     // Arrange two windows side by side
    kCmdVersion = 1291,        // Version of this executable
    kCmdDocumentationHelp = 1247,  // the configured documentation help file
    kCmdHelpIndex = 14000,     // Show the on-line documentation

    // The resource editor's commands (1.4): its window takes them while it is active.
    kCmdResourceOpen = 1265,   // Call the resource editor
    kCmdResourceSymbols = 1253,
    kCmdResourceGroup = 1260,
    kCmdResourceStrings = 1261,
    kCmdResourceAccelerator = 1263,
    kCmdResourceCommand1134 = 1134,
    kCmdResourceCommand1141 = 1141,
    kCmdResourceCommand1259 = 1259,
    kCmdResourceDirectory = 1450,
    kCmdResourceItem1451 = 1451,
    kCmdResourceItem1452 = 1452,
    kCmdResourceDialog = 1453,
    kCmdResourceMenu = 1454,
    kCmdResourceIcon = 1455,
    kCmdResourceCursor = 1456,
    kCmdResourceBitmap = 1457,
    kCmdResourceZoom = 1459,
    kCmdResourceClose = 1462,
    kCmdResourceLayoutFirst = 7040,  // 7040-7051: alignment, spacing, size and button items
    kCmdResourceLayoutLast = 7051,
    kCmdResourceConfig = 7053,

    // From other processes through the shared area (while not debugging).
    kCmdInterProcessFirst = 3501,
    kCmdOpenSharedFile = 3501,
    kCmdGoToSharedPrototype = 3502,
    kCmdFrameClientSize = 3503,
    kCmdInterProcessLast = 3600,
};
