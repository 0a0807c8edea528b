/*
 * Holds the yes/no option table and the option logic the components share. Reads go to the engine
 * for the current job_. Most writes go through setOption, which records each value in sent_ before
 * passing it on. YesNo answers remembered rows from that record and other rows from the engine,
 * and setNewYesNoOptions writes the per-version defaults from the table. The dialog-mode setters
 * keep a base mode and style bits in members and send their OR to the engine after each change.
 */
#include "TbOptions.h"

#include <algorithm>

#include "reportengine/api/IEngine.h"

namespace reporting {

namespace {

// Shorthands for the table's defaults; unset means the row is left as it is for that version.
constexpr auto Yes = TPropYesNo::Yes;
constexpr auto No = TPropYesNo::No;
constexpr std::optional<TPropYesNo> unset;

} // namespace

const std::vector<TbYesNoOption> &tbYesNoOptions()
{
    // Each row names the option, its engine option number, whether YesNo answers it from sent_, a
    // version mask and a default for each version. SetLanguage's version-6 copy skips rows marked
    // only for version 14.
    static const std::vector<TbYesNoOption> table = {
        {TbYesNo::MultipleTableLines, 20, false, kTbBothVersions, No, Yes},
        {TbYesNo::AddVarsToFields, 19, false, kTbBothVersions, No, No},
        {TbYesNo::Supervisor, 3, false, kTbBothVersions, unset, unset},
        {TbYesNo::ConvertCRLF, 21, false, kTbBothVersions, No, No},
        {TbYesNo::HelpAvailable, 8, true, kTbBothVersions, Yes, Yes},
        {TbYesNo::AutoMultipage, 42, true, kTbVersion6, Yes, unset},
        {TbYesNo::DelayTableHeader, 47, true, kTbBothVersions, No, No},
        {TbYesNo::OfnDialogExplorer, 48, true, kTbBothVersions, Yes, Yes},
        {TbYesNo::RealTime, 41, true, kTbBothVersions, No, No},
        {TbYesNo::SpaceOptimization, 40, true, kTbBothVersions, Yes, Yes},
        {TbYesNo::UseBarcodeSizes, 43, true, kTbBothVersions, No, No},
        {TbYesNo::UseHostprinter, 13, true, kTbBothVersions, No, No},
        {TbYesNo::VarsCaseSensitive, 46, true, kTbBothVersions, Yes, Yes},
        {TbYesNo::WizFileNew, 22, true, kTbBothVersions, No, No},
        {TbYesNo::SupportPageBreak, 10, false, kTbBothVersions, No, Yes},
        {TbYesNo::SortVariables, 9, false, kTbBothVersions, Yes, Yes},
        {TbYesNo::ShowPredefVars, 11, false, kTbBothVersions, Yes, Yes},
        {TbYesNo::NoParameterCheck, 32, false, kTbBothVersions, No, No},
        {TbYesNo::NoNoTableCheck, 33, false, kTbBothVersions, No, Yes},
        {TbYesNo::XlatVarNames, 51, true, kTbBothVersions, Yes, Yes},
        {TbYesNo::CreateInfo, 50, true, kTbBothVersions, Yes, Yes},
        {TbYesNo::InterCharSpacing, 78, true, kTbVersion14, unset, No},
        {TbYesNo::IncludeFontDescent, 79, true, kTbVersion14, unset, Yes},
        {TbYesNo::UseChartFields, 81, true, kTbVersion14, unset, No},
    };
    return table;
}

const TbYesNoOption &tbYesNoOption(TbYesNo which)
{
    const auto &table = tbYesNoOptions();
    // Linear search that returns the first row with a matching which.
    return *std::find_if(table.begin(), table.end(),
                         [which](const TbYesNoOption &o) { return o.which == which; });
}

intptr_t TTbOptions::option(int number) const
{
    // Asks the engine for the current job every time; no cache is consulted.
    return tb::engine().TbGetOption(job_, number);
}

void TTbOptions::setOption(int number, intptr_t value)
{
    // Keeps the last value sent for each option number; YesNo reads it back for remembered rows.
    sent_[number] = value;
    tb::engine().TbSetOption(job_, number, value);
}

TPropYesNo TTbOptions::YesNo(TbYesNo which) const
{
    const TbYesNoOption &o = tbYesNoOption(which);
    intptr_t value = 0;
    // Remembered rows answer from sent_ once a value has been sent: AutoMultipage (42) set to Yes
    // reads Yes without asking the engine. Other rows, and remembered rows never sent, read the
    // engine. Any nonzero value counts as Yes.
    if (const auto it = sent_.find(o.number); o.remembered && it != sent_.end())
        value = it->second;
    else
        value = option(o.number);
    return value != 0 ? TPropYesNo::Yes : TPropYesNo::No;
}

void TTbOptions::SetYesNo(TbYesNo which, TPropYesNo value)
{
    setOption(tbYesNoOption(which).number, value == TPropYesNo::Yes ? 1 : 0);
}

void TTbOptions::setNewYesNoOptions(TbVersions version)
{
    // Version 14 takes each row's version-14 default and any other version takes the version-6
    // default. Rows with no default for that version are skipped.
    for (const TbYesNoOption &o : tbYesNoOptions())
        if (const auto value = version == kTbVersion14 ? o.new14 : o.new6)
            SetYesNo(o.which, *value);
}

void TTbOptions::SetDebugMode(int value)
{
    debugMode_ = value;
    // The debug level is set on the engine with no job handle.
    tb::engine().TbSetDebug(value);
}

void TTbOptions::SetEMFResolution(int value)
{
    setOption(kTbEmfResolution, value);
    // emfResolution_ caches the value read back after the write, not the value requested.
    emfResolution_ = int(option(kTbEmfResolution));
}

TExpressionMode TTbOptions::NewExpressions() const
{
    // Option 0 is checked first, so with both options at 1 the mode reads NewMode.
    if (option(0) != 0)
        return TExpressionMode::NewMode;
    if (option(14) != 0)
        return TExpressionMode::Enhanced;
    return TExpressionMode::Old;
}

void TTbOptions::SetNewExpressions(TExpressionMode value)
{
    // Only Old clears both options; the other two modes set just their own option to 1.
    switch (value) {
    case TExpressionMode::Old:
        setOption(0, 0);
        setOption(14, 0);
        break;
    case TExpressionMode::NewMode:
        setOption(0, 1);
        break;
    case TExpressionMode::Enhanced:
        setOption(14, 1);
        break;
    }
}

TPropTableColoring TTbOptions::TableColoringMode() const
{
    // Out-of-range engine values are clamped onto the enum: 5 reads as 2 and -1 as 0.
    return TPropTableColoring(std::clamp<intptr_t>(option(tb::opt::TableColoring), 0, 2));
}

void TTbOptions::SetTableColoringMode(TPropTableColoring value)
{
    // The warnings and flag resets of this setter belong to design time only.
    setOption(tb::opt::TableColoring, int(value));
}

TPropStgSystem TTbOptions::StorageSystem() const
{
    // Any nonzero value of option 30 reads as Storage.
    return option(30) != 0 ? TPropStgSystem::Storage : TPropStgSystem::Compat4;
}

void TTbOptions::SetStorageSystem(TPropStgSystem value)
{
    setOption(30, int(value));
    if (value == TPropStgSystem::Compat4)
        SetCompressStorage(TPropYesNo::No);
}

void TTbOptions::SetCompressStorage(TPropYesNo value)
{
    // Compression is written as 1 only while the storage system already reads Storage, so the
    // storage system must be set first.
    const bool compress = value == TPropYesNo::Yes && StorageSystem() == TPropStgSystem::Storage;
    setOption(31, compress ? 1 : 0);
}

void TTbOptions::applyDialogMode()
{
    // Base mode 3 with both style bits set sends 0xA003.
    tb::engine().TbSetDlgboxMode(dialogBaseMode_ | dialogStyleFlags_);
}

void TTbOptions::SetButtons3D(TPropYesNo value)
{
    buttons3D_ = value;
    // Both button setters share dialogStyleFlags_, so each changes only its own bit and then
    // resends the whole word.
    if (value == TPropYesNo::Yes)
        dialogStyleFlags_ |= 0x8000;
    else
        dialogStyleFlags_ &= ~0x8000;
    applyDialogMode();
}

void TTbOptions::SetButtonsWithBitmaps(TPropYesNo value)
{
    buttonsWithBitmaps_ = value;
    // This bit is inverted: 0x2000 is set when bitmaps are turned off.
    if (value == TPropYesNo::No)
        dialogStyleFlags_ |= 0x2000;
    else
        dialogStyleFlags_ &= ~0x2000;
    applyDialogMode();
}

} // namespace reporting
