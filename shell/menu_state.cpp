/*
 * Decides whether a menu command can be chosen, from a MenuContext snapshot of the shell's state.
 * With no document open, the command's key row alone decides. Otherwise a run of independent rules
 * may each refuse it, and a command that no rule refuses is enabled. A command named in several
 * rules must pass every one of them.
 */
#include "shell/menu_state.h"

#include <algorithm>
#include <initializer_list>

#include "shell/commands.h"

namespace {

bool In(uint16_t c, std::initializer_list<uint16_t> list) { return std::find(list.begin(), list.end(), c) != list.end(); }

}  // namespace

bool CommandEnabled(uint16_t c, const MenuContext& m) {
    const KeyRow* row = KeyRowOf(c);
    // A command without a key row passes here, and so does project-open-all, whatever its row
    // says.
    if (!m.document_open) return !row || row->without_document || c == kCmdProjectOpenAll;
    if (In(c, {kCmdSave, kCmdReload}) && !m.document_modified) return false;
    if (In(c, {kCmdCut, kCmdCopy}) && !m.has_selection) return false;
    if (In(c, {kCmdCustomizeKeys, kCmdUnnamed1125, kCmdUtilities}) && !m.configuration_saving) return false;
    if (!m.project_current && In(c, {kCmdProfile, kCmdProjectFiles, kCmdProjectClose, kCmdLink, kCmdGenerateMakefile,
                                     kCmdBreakpoints, kCmdCmsPut, kCmdCmsPreferences}))
        return false;
    // Together with the build-running rule further down, make results and rebuild all stay enabled
    // only while a project is current and no build is running.
    if (!m.project_current && !m.build_running && In(c, {kCmdMakeResults, kCmdRebuildAll})) return false;
    if (c == kCmdLink && m.link_disabled) return false;
    if ((!m.project_current || !m.project_named) &&
        In(c, {kCmdCmsGet, kCmdCmsQuery, kCmdCmsGetAll, kCmdCmsDefaults, kCmdCmsLocks, kCmdCmsChangeLocks,
               kCmdCmsRevisions, kCmdCmsDifferences, kCmdCmsPutAll, kCmdCmsSaveRelease, kCmdCmsLog, kCmdCmsErase}))
        return false;
    if (In(c, {kCmdCmsShowRelease, kCmdCmsGetRelease}) && !m.project_has_releases) return false;
    if (c == kCmdMake && !m.project_has_make) return false;
    if (m.build_running && In(c, {kCmdMakeResults, kCmdGenerateMakefile, kCmdRebuildAll, kCmdLink,
                                  kCmdExecuteProject, kCmdCompileFile, kCmdDebugger}))
        return false;
    if (In(c, {kCmdFileMetrics, kCmdFileDescription}) && !m.c_source) return false;
    return true;
}
