/*
 * Implements the version-6 component. The constructor opens an engine job and writes a fixed set
 * of starting options. SetLanguage swaps the job for one in another language and carries the
 * options and event flags across. The remaining methods forward to the job held in job_. The
 * engine reaches the component through NotificationDispatcher, which recovers the object from the
 * user value installCallback stored in the job and hands the message to dispatch; there each
 * message number is checked against its enable flag before the matching handler runs. The option
 * setters and wrappers work on whatever job_ holds, so a job must be open before options are
 * written, and installCallback must run again whenever job_ changes.
 */
#include "Tb6.h"

#include <algorithm>

#include "reportengine/api/IEngine.h"
#include "ui/Messages.h"

namespace reporting {

namespace {

// Shorthand for tb::engine(), used by the engine calls in this file.
tb::IEngine &eng()
{
    return tb::engine();
}

// OpenJob tries this many explicit language ordinals, 0 to 41, after the default open fails.
// SetLanguage treats requested ordinals above it as a request for the default open.
constexpr int kLanguageCount = 42;

// The text buffer message 35 hands to the engine (the answer must outlive the callback).
QString &helpTextBuffer()
{
    // A single function-level static shared by all components. Each message 35 clears it before
    // the handler runs, so the next request overwrites an earlier answer.
    static QString buffer;
    return buffer;
}

} // namespace

// The job is opened first because the option setters below write to job_. setNewYesNoOptions then
// applies the version-6 defaults from the yes/no table, and the later calls fix the remaining
// options.
TTb6_::TTb6_(QObject *owner) : QObject(owner), preview_(std::make_unique<TPrvAppearance>())
{
    OpenJob(false);
    installCallback();
    setNewYesNoOptions(kTbVersion6);
    SetMaxRTFVersion(256);
    // Both dialog words are zeroed before the three dialog setters, so the base mode and the style
    // bits those setters OR in start from a clean word. After them the engine has base mode
    // int(Win95)+1 with bit 0x8000 set (3D buttons) and bit 0x2000 set (no bitmaps).
    dialogBaseMode_ = 0;
    dialogStyleFlags_ = 0;
    SetDialogBoxMode(TDialogboxMode::Win95);
    SetButtons3D(TPropYesNo::Yes);
    SetButtonsWithBitmaps(TPropYesNo::No);
    // SetEMFResolution caches whatever the engine reports back after 0 is written.
    SetEMFResolution(0);
    SetNewExpressions(TExpressionMode::NewMode);
    SetOnlyOneTable(false);
    SetRetRepresentationCode(182);
    SetStorageSystem(TPropStgSystem::Storage);
    SetTableColoringMode(TPropTableColoring::Normal);
    SetTabRepresentationCode(247);
    SetTabStops(TTabMode::Replace);
}

TTb6_::~TTb6_()
{
    // A negative job_ is an error code from a failed open, not a handle, so only a non-negative
    // one is closed.
    if (job_ >= 0)
        eng().TbJobClose(job_);
}

// --- job ---

bool TTb6_::ShowJobError()
{
    // Returns true, after telling the user, when job_ holds an error code. The missing-language
    // code gets its own text; any other negative value gets the generic one.
    if (job_ < 0) {
        ui::messages().titled(ui::MsgType::Information, QStringLiteral("Error"),
                              job_ == tb::TB_ERR_NO_LANGUAGE
                                  ? QStringLiteral("Tabulon Language file not found.")
                                  : QStringLiteral("Can't open the Tabulon job."));
    }
    return job_ < 0;
}

bool TTb6_::OpenJob(bool reportFirst)
{
    // With reportFirst, the error code left in job_ by the caller's failed attempt is shown before
    // the retry.
    if (reportFirst)
        ShowJobError();
    int opened = -1;
    bool reopened = false;
    // A job that is already open is kept. In that case the method only refreshes the preview and
    // the callback, and language_ is left untouched.
    if (job_ < 0) {
        reopened = true;
        job_ = eng().TbJobOpen(-1);
        // Only "failed, try a language" leads to the explicit languages.
        if (job_ == tb::TB_ERR_GENERIC) {
            // Languages are tried in order and the first that opens wins. If none opens, job_
            // keeps the last failure code.
            for (int language = 0; language < kLanguageCount; ++language) {
                job_ = eng().TbJobOpen(language);
                if (job_ >= 0) {
                    opened = language;
                    break;
                }
            }
        }
    }
    // The preview is given job_ before the failure check, so it also receives an error code.
    preview_->setJob(job_);
    if (job_ < 0) {
        ui::messages().titled(ui::MsgType::Information, QStringLiteral("Error"),
                              QStringLiteral("Can't find the Tabulon default language file."));
        return false;
    }
    // opened stays -1 when the default open worked, giving ordinal 0. If language 3 opened, the
    // ordinal is 4, the inverse of SetLanguage's ordinal - 1.
    if (reopened)
        language_ = TLanguageType(opened + 1);
    // A freshly opened job has no callback or user value yet, so both are installed again.
    installCallback();
    return true;
}

void TTb6_::installCallback()
{
    // The component's address goes into the job as the callback user value, and
    // NotificationDispatcher casts it back. It is set before the callback is registered, and both
    // must be redone for each new job.
    eng().TbSetOption(job_, tb::opt::CallbackUserValue, reinterpret_cast<intptr_t>(this));
    eng().TbSetNotificationCallback(job_, &TTb6_::NotificationDispatcher);
}

void TTb6_::SetLanguage(TLanguageType value)
{
    // Everything the job holds is remembered and written back into the new job.
    std::vector<std::pair<TbYesNo, TPropYesNo>> yesNo;
    // Only rows whose version mask includes version 6 are carried. YesNo answers remembered rows
    // from sent_ and the rest from the old job.
    for (const TbYesNoOption &o : tbYesNoOptions())
        if (o.versions & kTbVersion6)
            yesNo.emplace_back(o.which, YesNo(o.which));
    // All reads happen before the close, because afterwards the option getters would query the new
    // job instead of the old one.
    const int debugMode = debugMode_;
    const TExpressionMode newExpressions = NewExpressions();
    const bool onlyOneTable = OnlyOneTable();
    const TPropYesNo compressStorage = CompressStorage(), buttons3D = buttons3D_,
                     buttonsWithBitmaps = buttonsWithBitmaps_;
    const TTabMode tabStops = TabStops();
    const int tabCode = TabRepresentationCode(), retCode = RetRepresentationCode();
    const int maxRtf = maxRtfVersion_;
    const TPropTableColoring coloring = TableColoringMode();
    const TPropUnitSystem unitSystem = UnitSystem();
    const TPropStgSystem storageSystem = StorageSystem();
    const TDialogboxMode dialogBoxMode = dialogBoxMode_;
    const int baseMode = dialogBaseMode_, styleFlags = dialogStyleFlags_;
    const EnableFlags flags = enabled_;

    language_ = value;
    if (job_ >= 0)
        eng().TbJobClose(job_);
    const int ordinal = int(value);
    // Ordinal n opens engine language n - 1, so 5 opens 4. Ordinals above 42 and ordinal 0 both
    // become -1, the default open.
    job_ = eng().TbJobOpen(ordinal > kLanguageCount ? -1 : ordinal - 1);
    // On failure, OpenJob first reports the failed code, then tries the default open and the
    // language scan. It may overwrite language_ with the language it found.
    if (job_ < 0)
        OpenJob(true);
    else
        installCallback();
    preview_->setJob(job_);

    // SetDebugMode sets the debug level engine-wide, not per job.
    SetDebugMode(debugMode);
    SetNewExpressions(newExpressions);
    SetOnlyOneTable(onlyOneTable);
    SetTabStops(tabStops);
    SetTabRepresentationCode(tabCode);
    SetRetRepresentationCode(retCode);
    for (const auto &[which, saved] : yesNo)
        SetYesNo(which, saved);
    SetMaxRTFVersion(maxRtf);
    // Coloring is restored before the enable flags, so SetEnableTableFieldEvent sees the saved
    // mode when it decides whether to switch Normal to Userdefined.
    SetTableColoringMode(coloring);
    SetUnitSystem(unitSystem);
    // The storage system is restored before compression, because SetCompressStorage only writes 1
    // while StorageSystem reads Storage.
    SetStorageSystem(storageSystem);
    SetCompressStorage(compressStorage);
    // The dialog mode comes back as stored values and reaches the engine through the two setters below.
    dialogBoxMode_ = dialogBoxMode;
    dialogBaseMode_ = baseMode;
    dialogStyleFlags_ = styleFlags;
    // These setters recompute their own style bits from the saved values and resend the combined
    // dialog mode through applyDialogMode.
    SetButtons3D(buttons3D);
    SetButtonsWithBitmaps(buttonsWithBitmaps);
    // Replaying each flag also rewrites engine state that some setters own, such as callback-mask
    // bits and options 39 and 13, into the new job.
    SetEnableTableFieldEvent(flags.TableField);
    SetEnableTableLineEvent(flags.TableLine);
    SetEnableDrawUserobjEvent(flags.DrawUserobj);
    SetEnableEditUserobjEvent(flags.EditUserobj);
    SetEnableExtFctEvent(flags.ExtFct);
    SetEnableObjectEvent(flags.Object);
    SetEnablePageEvent(flags.Page);
    SetEnableProjectEvent(flags.Project);
    SetEnableGroupBeginEvent(flags.GroupBegin);
    SetEnableGroupEndEvent(flags.GroupEnd);
    SetEnableGroupLineEvent(flags.GroupLine);
    SetEnableHelpCallbackEvent(flags.HelpCallback);
    SetEnableEnableMenuEvent(flags.EnableMenu);
    SetEnableModifyMenuEvent(flags.ModifyMenu);
    SetEnableSelectMenuEvent(flags.SelectMenu);
    SetEnableGetViewerButtonStateEvent(flags.GetViewerButtonState);
    SetEnableVarHelpTextEvent(flags.VarHelpText);
    SetEnableNtfyProgressEvent(flags.NtfyProgress);
    SetEnableViewerButtonClickedEvent(flags.ViewerButtonClicked);
    SetEnableDlgExprVarBtnEvent(flags.DlgExprVarBtn);
    SetEnableHostPrinterEvent(flags.HostPrinter);
    SetEnableFailsFilterEvent(flags.FailsFilter);
    SetEnableDefineVariablesEvent(flags.DefineVariables);
    SetEnableDefineFieldsEvent(flags.DefineFields);
}

// --- properties ---

TPropUnitSystem TTb6_::UnitSystem() const
{
    // An engine value of 0 reads as Metric; any other value reads as Inch.
    return eng().TbGetOption(job_, tb::opt::UnitSystem) == 0 ? TPropUnitSystem::Metric
                                                             : TPropUnitSystem::Inch;
}

void TTb6_::SetUnitSystem(TPropUnitSystem value)
{
    // Goes through setOption, so the value sent is also recorded in sent_.
    setOption(tb::opt::UnitSystem, value == TPropUnitSystem::Inch ? 1 : 0);
}

void TTb6_::SetDialogBoxMode(TDialogboxMode value)
{
    dialogBoxMode_ = value;
    // The base mode is the enum value plus one: an enum value of 2 gives 3. applyDialogMode ORs it
    // with the style flags.
    dialogBaseMode_ = int(value) + 1;
    applyDialogMode();
}

// --- enable flags ---

void TTb6_::setMaskBit(intptr_t bit, bool on)
{
    // Read-modify-write of the job's callback mask. With mask 0b0110, turning bit 0b0100 off
    // leaves 0b0010; turning it on leaves the mask unchanged. The write bypasses setOption.
    const intptr_t mask = eng().TbGetOption(job_, tb::opt::CallbackMask);
    eng().TbSetOption(job_, tb::opt::CallbackMask, on ? (mask | bit) : (mask & ~bit));
}

void TTb6_::SetEnableTableFieldEvent(bool value)
{
    enabled_.TableField = value;
    // Enabling switches Normal coloring to Userdefined; disabling leaves the coloring as it is.
    if (value && TableColoringMode() == TPropTableColoring::Normal)
        SetTableColoringMode(TPropTableColoring::Userdefined);
}

void TTb6_::SetEnableObjectEvent(bool value)
{
    enabled_.Object = value;
    // This setter and the Page, Project and Help setters keep the flag and the matching
    // callback-mask bit in step. dispatch still checks the flag itself.
    setMaskBit(tb::TB_MASK_OBJECT, value);
}

void TTb6_::SetEnablePageEvent(bool value)
{
    enabled_.Page = value;
    setMaskBit(tb::TB_MASK_PAGE, value);
}

void TTb6_::SetEnableProjectEvent(bool value)
{
    enabled_.Project = value;
    setMaskBit(tb::TB_MASK_PROJECT, value);
}

void TTb6_::SetEnableHelpCallbackEvent(bool value)
{
    enabled_.HelpCallback = value;
    setMaskBit(tb::TB_MASK_HELP, value);
}

void TTb6_::SetEnableDlgExprVarBtnEvent(bool value)
{
    enabled_.DlgExprVarBtn = value;
    // Option 39 is written straight to the engine, so sent_ does not record it.
    eng().TbSetOption(job_, 39, value ? 1 : 0);
}

void TTb6_::SetEnableHostPrinterEvent(bool value)
{
    enabled_.HostPrinter = value;
    // Option 13 is also the number of the UseHostprinter yes/no row. This write goes straight to
    // the engine and is not recorded in sent_.
    eng().TbSetOption(job_, 13, value ? 1 : 0);
}

// --- notifications ---

intptr_t TTb6_::NotificationDispatcher(unsigned message, intptr_t parameter, intptr_t userValue)
{
    // userValue is the address installCallback stored, and a zero value answers 0 without
    // dispatching. Only the low 16 bits of message select the case, so 0x10021 is handled as 33.
    auto *self = reinterpret_cast<TTb6_ *>(userValue);
    return self ? self->dispatch(message & 0xFFFF, parameter) : 0;
}

intptr_t TTb6_::dispatch(unsigned message, intptr_t parameter)
{
    // Depending on the message, the same parameter is read as a record pointer, as two word halves
    // or as a plain number.
    void *record = reinterpret_cast<void *>(parameter);
    // A record event fires only when the flag is on and a handler is set, and answers 0 either
    // way.
    auto recordEvent = [&](bool flag, const RecordEvent &event) -> intptr_t {
        if (flag && event)
            event(this, record);
        return 0;
    };
    // When the flag is off, a result event returns start untouched. Otherwise tbFireRecordEvent
    // produces the answer, with start passed in: 2 for GroupBegin and GroupLine, 0 for the rest.
    auto resultEvent = [&](bool flag, const RecordResultEvent &event, intptr_t start) -> intptr_t {
        return flag ? tbFireRecordEvent(event, this, record, start) : start;
    };
    const int high = tbHighWord(parameter);
    const int low = tbLowWord(parameter);
    switch (message) {
    case 0:
        return recordEvent(enabled_.DrawUserobj, OnDrawUserobj);
    case 1:
        return recordEvent(enabled_.EditUserobj, OnEditUserobj);
    case 10:
        return recordEvent(enabled_.TableLine, OnTableLine);
    case 11:
        return recordEvent(enabled_.TableField, OnTableField);
    case 12:
        return recordEvent(enabled_.ExtFct, OnExtFct);
    case 20:
        return resultEvent(enabled_.Object, OnObject, 0);
    case 21:
        return recordEvent(enabled_.Page, OnPage);
    case 22:
        return recordEvent(enabled_.Project, OnProject);
    case 23:
        return resultEvent(enabled_.GroupBegin, OnGroupBegin, 2);
    case 24:
        return resultEvent(enabled_.GroupEnd, OnGroupEnd, 0);
    case 25:
        return resultEvent(enabled_.GroupLine, OnGroupLine, 2);
    case 30: {
        // Handlers with an answer write into result, which starts at 0, so a missing or disabled
        // handler answers 0.
        intptr_t result = 0;
        if (enabled_.HelpCallback && OnHelp)
            OnHelp(this, high, low, result);
        return result;
    }
    case 31:
        // Menu handlers get the raw parameter, and the answer is 0 regardless.
        if (enabled_.EnableMenu && OnEnableMenu)
            OnEnableMenu(this, parameter);
        return 0;
    case 32:
        if (enabled_.ModifyMenu && OnModifyMenu)
            OnModifyMenu(this, parameter);
        return 0;
    case 33: {
        intptr_t result = 0;
        if (enabled_.SelectMenu && OnSelectMenu)
            OnSelectMenu(this, int(parameter), result);
        return result;
    }
    case 34: {
        intptr_t result = 0;
        if (enabled_.GetViewerButtonState && OnGetViewerButtonState)
            OnGetViewerButtonState(this, high, low, result);
        return result;
    }
    case 35: {
        if (!enabled_.VarHelpText || !OnVarHelpText)
            return 0;
        // The handler receives text pointing at the cleared shared buffer and may fill it or point
        // text at another string. The engine gets the address text ends on, so any string the
        // handler points to must also outlive the callback.
        QString &buffer = helpTextBuffer();
        buffer.clear();
        QString *text = &buffer;
        // parameter carries the variable name as a QString pointer; a null pointer gives an empty
        // name.
        const QString *name = reinterpret_cast<const QString *>(parameter);
        OnVarHelpText(this, name ? *name : QString(), text);
        return reinterpret_cast<intptr_t>(text);
    }
    case 37:
        return recordEvent(enabled_.NtfyProgress, OnNtfyProgress);
    case 38: {
        intptr_t result = 0;
        if (enabled_.ViewerButtonClicked && OnViewerButtonClicked)
            OnViewerButtonClicked(this, low, result);
        return result;
    }
    case 39:
        return resultEvent(enabled_.DlgExprVarBtn, OnDlgExprVarBtn, 0);
    case 40:
        return resultEvent(enabled_.HostPrinter, OnHostPrinter, 0);
    // Message 1000 fires its handler but always answers 0.
    case 1000:
        if (enabled_.FailsFilter && OnFailsFilter)
            OnFailsFilter(this);
        return 0;
    // Unlisted numbers, including gaps such as 2 or 36, answer 0. DefineVariables and DefineFields
    // have no case here.
    default:
        return 0;
    }
}

// --- wrappers ---

int TTb6_::DefineField(const QString &name, const QString &contents)
{
    // This wrapper and the ones below pass job_ as it is, even when it holds a negative error
    // code.
    return eng().TbDefineFieldA(job_, name, contents);
}

int TTb6_::DefineLayout(QWidget *window, const QString &title, int objectType, const QString &file)
{
    return eng().TbDefineLayoutA(job_, window, title, objectType, file);
}

int TTb6_::PrintEnd(int value)
{
    return eng().TbPrintEnd(job_, value);
}

int TTb6_::PrintGetCurrentPage()
{
    return eng().TbPrintGetCurrentPage(job_);
}

int TTb6_::PrintGetItemsPerPage()
{
    return eng().TbPrintGetItemsPerPage(job_);
}

int TTb6_::PrintGetItemsPerTable()
{
    return eng().TbPrintGetItemsPerTable(job_);
}

QString TTb6_::ErrorText()
{
    return eng().TbGetErrorTextA(job_);
}

int TTb6_::PrintWithBoxStart(int objectType, const QString &file, int printOptions, int boxType,
                             QWidget *window, const QString &text)
{
    return eng().TbPrintWithBoxStartA(job_, objectType, file, printOptions, boxType, window, text);
}

int TTb6_::PrintIsFieldUsed(const QString &name)
{
    return eng().TbPrintIsFieldUsedA(job_, name);
}

int TTb6_::PrintDidMatchFilter()
{
    return eng().TbPrintDidMatchFilter(job_);
}

} // namespace reporting
