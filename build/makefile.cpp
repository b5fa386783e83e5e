/*
 * Turns a Project into Makefile text and saves it in the project's make directory. MakefileText
 * walks the file list twice, first for the OBJS list and then for each file's rule. A Generation
 * object holds the growing text and the count of failed dependency scans, which all
 * ScanDependencies calls of one run share. Along the way MakefileText sets p.exe and may extend
 * p.libraries, and GenerateMakefile builds the text before touching disk.
 */
#include "build/makefile.h"

#include <cstring>
#include <fstream>

#include "build/build_state.h"
#include "build/make_quoting.h"
#include "editor/safe_file.h"
#include "project/file_processors.h"
#include "project/file_system.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Items of a list; empty items are skipped so no bare "-I" or "-D" is written.
template <typename Visit>
void ForEachInclude(const std::string& includes, Visit visit) {
    // Example: "c:\inc;;d" visits "c:\inc" then "d", skipping the empty item; the '<=' lets the
    // last item, with no ';' after it, be visited.
    size_t start = 0;
    while (start <= includes.size()) {
        size_t end = includes.find(';', start);
        if (end == std::string::npos) end = includes.size();
        if (end > start) visit(includes.substr(start, end - start));
        start = end + 1;
    }
}

// A definition ends at the next ';'; when the rest holds none, at the next ','; else at a blank.
template <typename Visit>
void ForEachDefine(const std::string& defines, Visit visit) {
    size_t start = 0;
    while (start < defines.size()) {
        // Example: "A=1,B=2 C" holds no ';', so it splits at ',' into "A=1"; then "B=2 C" splits
        // at the blank into "B=2" and "C". In "X=1,2;Y" the ';' wins and "X=1,2" stays whole.
        size_t end = defines.find(';', start);
        if (end == std::string::npos) end = defines.find(',', start);
        if (end == std::string::npos) end = defines.find(' ', start);
        if (end == std::string::npos) end = defines.size();
        if (end > start) visit(defines.substr(start, end - start));
        start = end + 1;
    }
}

std::string Extension(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerText(name.substr(dot + 1));
}

std::string WithExtension(const std::string& name, const char* ext) {
    size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

std::string DependencyVariable(const std::string& file) { return MakeVariableName(UpperText(PathLastPart(file))); }

bool HasBackslash(const std::string& s) { return s.find('\\') != std::string::npos; }

// One generation: the dependency scans and their failures.
struct Generation {
    Project& p;
    const std::string& root;
    const MakefileHost& host;
    std::string sources_dir;
    int failures = 0;
    std::string text;

    void Add(const std::string& s) { text += s; }

    // Runs the compiler's dependency scan and, while no scan of this generation failed,
    // copies its result as continuation lines.
    void ScanDependencies(const std::string& file) {
        // A file holding a backslash is taken as a full path; any other is joined to the project's
        // sources directory.
        std::string source = HasBackslash(file) ? file : PathJoin(p.sources_dir, file);
        std::string command = CommandLineArgument(PathJoin(root, "bin\\rmc.exe")) + " -M -Fo" + kDependencyTempFile + " ";
        command += IncludeOptions(p, CommandLineArgument) + " " + CommandLineArgument(source);
        // A missing source adds no lines, so the variable the caller opened ends in a backslash
        // followed by the caller's blank line, leaving it empty.
        if (!(host.file_exists ? host.file_exists(source) : FsIsFile(source))) return;
        FsDeleteFile(kDependencyTempFile);  // a result left from an earlier scan must not be copied
        int code = host.run_and_wait(command);
        if (code != 0) {
            // Later failures are only counted; the code shown is the host's last error when it has
            // one, else the exit code.
            if (failures++ == 0)
                ShowError(FormatText("Impossible to execute\n%s\nto find out the dependencies.\nError code %d",
                                     command.c_str(), host.last_error ? host.last_error() : code));
            return;
        }
        if (!failures) {
            std::ifstream in(kDependencyTempFile, std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
                if (line.size() > 400) line.resize(400);
                // Each line becomes an escaped, tab-indented continuation of the variable's value;
                // the blank line the caller adds closes the definition.
                Add("\t" + MakeListName(line) + "\\\n");
            }
        }
        FsDeleteFile(kDependencyTempFile);
    }

    std::string SourcePath(const std::string& file) const {
        return LowerText(HasBackslash(file) ? file : PathJoin(sources_dir, file));
    }
};

}  // namespace

// The quoting function is a parameter: CommandLineArgument for a command run directly, as in
// ScanDependencies, and MakeCommandArgument for one inside the Makefile, which also doubles '$'.
std::string IncludeOptions(const Project& p, std::string (*quote)(const std::string&)) {
    std::string out;
    ForEachInclude(p.includes, [&](const std::string& dir) { out += quote("-I" + dir) + " "; });
    return out;
}

std::string CompilerOptions(const Project& p) {
    std::string out = IncludeOptions(p, CommandLineArgument);
    ForEachDefine(p.defines, [&](const std::string& d) { out += CommandLineArgument("-D" + d) + " "; });
    uint32_t f = p.compiler_flags;
    if (f & kOptimize) out += " -O ";
    if (f & kBrowseInfo) out += " -x ";
    // The debug levels exclude each other: with kStackTraceLines and kDebugInfo both set, only -g4
    // is written.
    if (f & kStackTraceLines) out += " -g4 ";
    else if (f & kStackTrace) out += " -g3 ";
    else if (f & kDebugInfo) out += " -g2 ";
    static const struct {
        uint32_t bit;
        const char* option;
    } rest[] = {{kAsmListing, " -S "}, {kAllWarnings, " -A "},       {kAlign1, " -Zp1 "}, {kAlign2, " -Zp2 "},
                {kAlign4, " -Zp4 "},   {kAlign8, " -Zp8 "},          {kAlign16, " -Zp16 "},
                {kIntermediateFile, " -z "}, {kPentiumPro, " -p6"}};
    for (const auto& r : rest)
        if (f & r.bit) out += r.option;
    return out;
}

std::string FortranOptions(int flags) {
    static const char letters[] = "uURracgC";
    std::string out;
    // Bit i selects letters[i]: flags 5 (bits 0 and 2) gives " -u -R".
    for (int i = 0; i < 8; ++i)
        if (flags & (1 << i)) out += std::string(" -") + letters[i];
    return out;
}

std::string LinkOptions(const Project& p, bool has_resources) {
    std::string out;
    if (p.compiler_flags & kNoDebugInfoLink) out += " -s";
    if (IsDll(p)) {
        out += " -dll";
        if (!p.entry_point.empty() && p.entry_point != "LibMain") out += " -entry " + p.entry_point;
    } else if (p.compiler_flags & kConsoleApp) {
        out += " -subsystem console";
    } else {
        if (!has_resources) ShowError("Windows program but no resources defined?");
        out += " -subsystem windows";
    }
    // The map file takes the exe name up to its last dot, so "prog.exe" gives "prog.map"; an exe
    // name with no dot gets no map option.
    if ((p.compiler_flags & kMapFile) && p.exe.find('.') != std::string::npos)
        out += " -map " + MakeCommandArgument(p.exe.substr(0, p.exe.rfind('.')) + ".map");
    if (!p.linker_args.empty()) out += " " + MakeCommandText(p.linker_args);
    return out;
}

void AddFortranLibrary(Project& p, const std::string& compiler_root) {
    if (p.libraries.empty()) {
        p.libraries = "libf77.lib";
        return;
    }
    std::string libs = LowerText(p.libraries), prefix = LowerText(PathJoin(compiler_root, "lib\\"));
    std::string name = "libf77.lib";
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    // Appended only when the lowered list does not already contain "libf77.lib" anywhere as a
    // substring.
    if (libs.find(name) == std::string::npos) p.libraries += " " + name;
}

bool MakefileText(Project& p, const std::string& root, const MakefileHost& host, std::string& text) {
    Generation g{p, root, host, LowerText(p.sources_dir), 0, {}};
    bool fortran = false;
    for (const std::string& f : p.files)
        if (Extension(PathLastPart(f)) == "f" && PathLastPart(f).find('.') != std::string::npos) fortran = true;

    // The first 16 characters, "# Morla Makefile", are the mark GenerateMakefile checks to tell a
    // Makefile it wrote from one it keeps as Makefile.old.
    g.Add("# Morla Makefile for project " + p.name + "\n");
    g.Add("CFLAGS=" + MakeVariableText(CompilerOptions(p)) + "\n");
    g.Add("CC=" + MakeVariableText(CommandLineArgument(PathJoin(root, "bin\\rmc.exe"))) + "\n");
    g.Add("OBJS=\\\n");

    bool have_resource = false, compiled_resource = false;
    std::string resource_file;
    for (size_t i = 0; i < p.files.size(); ++i) {
        const std::string& file = p.files[i];
        std::string name = LowerText(PathLastPart(file)), ext = Extension(name), entry;
        if (name.find('.') != std::string::npos) {
            if (ext == "c" || ext == "asm" || ext == "f") {
                entry = WithExtension(name, ".obj");
            } else if (ext == "rc" || ext == "res") {
                // An .rc is named by the .res built from it in the make directory; a .res is used
                // where it lies.
                std::string candidate = ext == "rc" ? WithExtension(name, ".res")
                                                    : (HasBackslash(file) ? name : LowerText(PathJoin(g.sources_dir, file)));
                // Only the first .rc or .res counts; later ones are warned about and left out.
                if (have_resource) {
                    ShowError(FormatText("You have already defined resources for this project.\n%s will be ignored",
                                         candidate.c_str()));
                } else {
                    have_resource = true;
                    resource_file = file;
                    compiled_resource = ext == "res";
                    entry = candidate;
                }
            } else if (ext == "obj") {
                entry = name;
            } else if (ext != "def" && ext != "h" && !FindFileProcessor(p, file)) {
                Inform(FormatText("I do not know how to handle %s\nPlease define how it should be handled in the makefile",
                                  file.c_str()));
                if (!host.ask_file_processor || !host.ask_file_processor(p, file)) {
                    ShowError("Cannot generate the makefile");
                    return false;
                }
            }
        }
        // Only the last file's entry lacks a backslash. If the last file has no entry, the
        // previous backslash joins the blank line the next Add starts with, which still ends OBJS.
        if (!entry.empty()) g.Add("\t" + MakeListName(entry) + (i + 1 < p.files.size() ? " \\\n" : "\n"));
    }
    if (fortran) {
        AddFortranLibrary(p, root);
        g.Add("\nFFLAGS=" + FortranOptions(p.fortran_flags) + "\n");
    }
    g.Add("\nLIBS=" + MakeVariableText(p.libraries) + "\n");

    const char* type_ext = TargetExtension(p);
    // An empty exe name comes from the last part of the project name; it, or a given name, without
    // a dot gets the target type's extension.
    if (p.exe.empty()) {
        std::string base = PathLastPart(p.name);
        p.exe = base.find('.') == std::string::npos ? base + type_ext : base;
    } else if (p.exe.find('.') == std::string::npos) {
        p.exe += type_ext;
    }
    // The library's extension goes on before the target line, so that target and
    // librarian output agree and the up-to-date test can answer.
    if (IsLibrary(p)) p.exe = WithExtension(p.exe, ".lib");
    // Listing the Makefile as a prerequisite rebuilds the target after each regeneration.
    g.Add("\n" + MakeTargetName(p.exe) + ":\t$(OBJS) Makefile\n");
    if (IsLibrary(p))
        g.Add("\t" + MakeCommandArgument(PathJoin(root, "bin\\rmclib")) + " " + MakeCommandArgument("/OUT:" + p.exe) +
              " $(OBJS)\n");
    else
        g.Add("\t" + MakeCommandArgument(PathJoin(root, "bin\\rmclnk")) + " " + LinkOptions(p, have_resource) + " -o " +
              MakeCommandArgument(p.exe) + " $(OBJS) $(LIBS)\n");

    for (const std::string& file : p.files) {
        std::string last = PathLastPart(file);
        if (last.find('.') == std::string::npos) continue;
        if (host.progress) host.progress(file.c_str());
        // A processor's own rule, with output, input and command lowercased, replaces the built-in
        // rule for that file.
        if (const FileProcessorSetting* fp = FindFileProcessor(p, file)) {
            g.Add(MakeTargetName(LowerText(fp->output)) + ":\t" + MakePrerequisiteName(LowerText(fp->input)) + "\n\t" +
                  LowerText(fp->command) + "\n");
            continue;
        }
        std::string ext = Extension(last);
        if (ext == "h" || ext == "obj" || ext == "res" || ext == "def") continue;
        std::string variable = DependencyVariable(file), source = g.SourcePath(file);
        if (ext == "rc") {
            // Only the chosen resource gets a rule, and none when it is a ready .res; an .rc
            // ignored above is skipped here too.
            if (compiled_resource || file != resource_file) continue;  // ignored with its warning
            std::string target = LowerText(PathLastPart(WithExtension(file, ".res")));
            g.Add("\n# Build " + target + "\n");
            g.Add(variable + "=\\\n");
            g.ScanDependencies(file);
            g.Add("\n");
            g.Add(MakeTargetName(target) + ":\t$(" + variable + ") " + MakePrerequisiteName(source) + "\n");
            g.Add("\trrc " + MakeCommandArgument("-I" + g.sources_dir) + " " + IncludeOptions(p, MakeCommandArgument) +
                  " " + MakeCommandArgument(source) + "\n");
            continue;
        }
        // Assembler and Fortran sources get no dependency scan; their object depends on the source
        // alone.
        bool has_variable = ext != "asm" && ext != "f";
        if (has_variable) {
            g.Add("\n# Build " + last + "\n");
            g.Add(variable + "=\\\n");
            g.ScanDependencies(file);
        }
        g.Add("\n");
        std::string object = LowerText(WithExtension(last, ".obj"));
        g.Add(MakeTargetName(object) + (has_variable ? ": $(" + variable + ") " : ": ") + MakePrerequisiteName(source) + "\n");
        // Fortran sources go through $(F2C) with FFLAGS; C and assembler sources go through $(CC)
        // -c with CFLAGS.
        g.Add((ext == "f" ? "\t$(F2C) $(FFLAGS) " : "\t$(CC) -c $(CFLAGS) ") + MakeCommandArgument(source) + "\n");
    }
    g.Add("\n");
    text = g.text;
    return true;
}

bool GenerateMakefile(Project& p, const ProjectEnvironment& env, const MakefileHost& host) {
    if (p.name.empty()) {
        ShowError("No project defined");
        return false;
    }
    CheckProjectPaths(p, env);
    if (!BeginGenerating()) {
        ShowError("Makefile is being generated. Wait till that finishes.");
        return false;
    }
    // From here on, every return calls EndGenerating through this object's destructor.
    struct EndOnExit {
        ~EndOnExit() { EndGenerating(); }
    } end_on_exit;
    if (!p.has_make && !DefaultMakeDefinition(p, env)) return false;
    if (p.make.make_dir.empty() && !EnsureMakeDirectory(p, env)) return false;
    // The directory is created only after the user agrees; declining reports the same error as a
    // failed creation.
    if (!FsIsDirectory(p.make.make_dir)) {
        if (!Ask(FormatText("Directory %s does not exist. Create it?", p.make.make_dir.c_str())) ||
            !FsMakeDirectory(p.make.make_dir)) {
            ShowError(FormatText("Creation of %s impossible", p.make.make_dir.c_str()));
            return false;
        }
    }
    std::string path = PathJoin(p.make.make_dir, "Makefile"), old;
    std::string text;
    // The text is built before the old Makefile is touched, so failing here leaves it in place.
    if (!MakefileText(p, env.compiler_root, host, text)) return false;
    // A Makefile not starting with the mark written by MakefileText is moved to Makefile.old,
    // replacing an older backup; one that has the mark is simply overwritten.
    if (FsReadFile(path, old) && old.compare(0, 16, "# Morla Makefile") != 0) {
        std::string backup = PathJoin(p.make.make_dir, "Makefile.old");
        FsDeleteFile(backup);
        if (std::rename(path.c_str(), backup.c_str()) != 0) {
            ShowError(FormatText("Impossible to open\n%s\nfor writing", path.c_str()));
            return false;
        }
        ShowError(FormatText("%s\\Makefile renamed to %s\\Makefile.old", p.make.make_dir.c_str(), p.make.make_dir.c_str()));
    }
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // A failed write abandons the SafeFile; only the commit's result says whether the Makefile was
    // saved.
    SafeFile f;
    if (!OpenSafeFile(&f, path.c_str())) return false;
    if (!WriteSafeFile(&f, crlf.data(), crlf.size())) {
        AbandonSafeFile(&f);
        return false;
    }
    return CommitSafeFile(&f);
}
