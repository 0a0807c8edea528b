/*
 * Wraps one job of the report engine behind TTb14_. The constructor opens a job, or a copy of a
 * parent component's job whose handlers and extension lists it takes over. reopenJob opens a new
 * job and replays the options held in sent_, the debug and dialog modes and the password. The
 * engine calls NotificationDispatcher with the component stored as callback user value, and
 * dispatch turns message numbers into calls of the On… handlers. Design and Print fire the define
 * handlers and drive the page and field loops between PrintWithBoxStart or DefineLayout and
 * PrintEnd, which install and drop the extension interface.
 */
#include "Tb14.h"

#include <algorithm>

#include "FortschrittsTakt.h"
#include "base/GermanFormat.h"
#include "dbe/Field.h"
#include "reportengine/api/IEngine.h"
#include "ui/Messages.h"

namespace reporting {

namespace {

tb::IEngine &eng()
{
    return tb::engine();
}

// openJob tries the explicit language ordinals 0 to 41; reopenJob treats stored values above this
// as the default language.
constexpr int kLanguageCount = 42;
constexpr intptr_t kCallbackMask = 0x7E000000;
// DefineLayout numbers the designer actions from here, in list order, on every call.
constexpr int kFirstActionId = 10100;
constexpr int kTextBufferSize = 1024;
constexpr int kOfficeStyle = 99;
constexpr int kReservedReset = 106;

// The text buffer message 35 hands to the engine (the answer must outlive the callback).
QString &helpTextBuffer()
{
    // Static, so the pointer handed to the engine stays valid after dispatch returns. All
    // components share it, and each message 35 overwrites it.
    static QString buffer;
    return buffer;
}

// Engine ids of the preview buttons, in the order of the button ordinals 1..14.
constexpr int kViewerButtons[] = {104, 105, 103, 100, 101, 108, 112, 113, 114, 115, 116, 117, 16496, 16497};

} // namespace

int TDesignerAction::flags() const
{
    // The low 12 bits of ShortCut are kept and bit 0x80000 is always set. Bits 0x4000, 0x2000 and
    // 0x8000 become 0x10000, 0x20000 and 0x40000, so ShortCut 0x4041 gives 0x90041.
    int f = 0x80000 | (ShortCut & 0xFFF);
    if (ShortCut & 0x4000)
        f |= 0x10000;
    if (ShortCut & 0x2000)
        f |= 0x20000;
    if (ShortCut & 0x8000)
        f |= 0x40000;
    if (Bit0)
        f |= 1;
    if (Bit29)
        f |= 1 << 29;
    return f;
}

TTb14_::TTb14_(QObject *owner) : QObject(owner), preview_(std::make_unique<TPrvAppearance>())
{
    // An owner of the same type makes this a copy: it opens a copy of the parent's job and shares
    // the extension lists through shared_ptr, but it installs no notification callback of its own.
    auto *parent = dynamic_cast<TTb14_ *>(owner);
    if (parent) {
        copy_ = true;
        job_ = eng().TbJobOpenCopy(parent->job_);
        preview_->setJob(job_);
        OnTableField = parent->OnTableField;
        OnExtFct = parent->OnExtFct;
        OnObject = parent->OnObject;
        OnPage = parent->OnPage;
        OnProject = parent->OnProject;
        OnHelp = parent->OnHelp;
        OnEnableMenu = parent->OnEnableMenu;
        OnModifyMenu = parent->OnModifyMenu;
        OnSelectMenu = parent->OnSelectMenu;
        OnGetViewerButtonState = parent->OnGetViewerButtonState;
        OnVarHelpText = parent->OnVarHelpText;
        OnNtfyProgress = parent->OnNtfyProgress;
        OnViewerButtonClicked = parent->OnViewerButtonClicked;
        OnDlgExprVarBtn = parent->OnDlgExprVarBtn;
        OnHostPrinter = parent->OnHostPrinter;
        OnExprError = parent->OnExprError;
        OnPrintJobInfo = parent->OnPrintJobInfo;
        OnSaveFileName = parent->OnSaveFileName;
        OnProjectLoaded = parent->OnProjectLoaded;
        debugMode_ = parent->debugMode_;
        objects_ = parent->objects_;
        functions_ = parent->functions_;
    } else {
        openJob();
        SetIncrementalPreview(0);
        SetPhantomspaceRepresentationCode(2);
        SetLocknextcharRepresentationCode(3);
        SetExprsepRepresentationCode(164);
        SetTextquoteRepresentationCode(1);
        SetMaxRTFVersion(1025); // a change from nothing: the job is reopened once
        SetTableColoringMode(TPropTableColoring::Normal);
        // Cleared before SetDialogBoxMode computes both again, so applyDialogMode starts from a
        // known state.
        dialogBaseMode_ = 0;
        dialogStyleFlags_ = 0;
        SetDialogBoxMode(TDialogboxMode::Office2003);
        SetButtons3D(TPropYesNo::No);
        SetButtonsWithBitmaps(TPropYesNo::No);
        setNewYesNoOptions(kTbVersion14);
        SetNewExpressions(TExpressionMode::NewMode);
        SetRetRepresentationCode(182);
        SetStorageSystem(TPropStgSystem::Storage);
        SetTabRepresentationCode(247);
        SetEMFResolution(0);
        SetOnlyOneTable(false);
        SetTabStops(TTabMode::Replace);
        projectPassword_.clear();
        eng().TbSetOption(job_, kReservedReset, 0);
        objects_ = std::make_shared<TbXList>();
        functions_ = std::make_shared<TbXList>();
    }
    // The lambdas read job_ at call time, so after a reopen the dictionary writes to the new job.
    dictionary_ = std::make_unique<TDictionary>(
        [this](int number, intptr_t value) { eng().TbSetOption(job_, number, value); },
        [this](int number, const QString &text) { eng().TbSetOptionStringA(job_, number, text); });
    printing_ = false;
}

TTb14_::~TTb14_()
{
    // The interface is dropped while the job is still open. Only the original removes the
    // callback, since copies never install one.
    dropInterface();
    if (!copy_)
        eng().TbSetNotificationCallback(job_, nullptr);
    if (job_ >= 0)
        eng().TbJobClose(job_);
}

// --- job ---

void TTb14_::openJob()
{
    int opened = -1;
    // The default language is tried first; each explicit ordinal follows until a job opens.
    job_ = eng().TbJobOpen(-1);
    // Every explicit language is tried, whatever the failure was.
    for (int language = 0; job_ < 0 && language < kLanguageCount; ++language) {
        job_ = eng().TbJobOpen(language);
        if (job_ >= 0)
            opened = language;
    }
    preview_->setJob(job_);
    // Without a job no callback is installed and job_ stays negative, which the destructor checks.
    if (job_ < 0) {
        ui::messages().titled(ui::MsgType::Information, QStringLiteral("Error"),
                              QStringLiteral("Can't find the Tabulon default language file."));
        return;
    }
    // Stored as ordinal+1, so that reopenJob opens the same language again: ordinal 5 is stored as
    // 6, and reopening passes 5. When the default language opened, language_ is left as it was.
    if (opened >= 0)
        language_ = TLanguageType(opened + 1);
    installCallback();
}

void TTb14_::installCallback()
{
    // The component's address travels as the user value, and NotificationDispatcher casts it back.
    eng().TbSetOption(job_, tb::opt::CallbackUserValue, reinterpret_cast<intptr_t>(this));
    eng().TbSetOption(job_, tb::opt::CallbackMask, kCallbackMask);
    eng().TbSetNotificationCallback(job_, &TTb14_::NotificationDispatcher);
}

void TTb14_::reopenJob()
{
    if (job_ >= 0)
        eng().TbJobClose(job_);
    // Sent to job -1 before the new job opens.
    eng().TbSetOption(-1, tb::opt::MaxRtfVersion, maxRtfVersion_);
    const int ordinal = int(language_);
    job_ = eng().TbJobOpen(ordinal == 0 || ordinal > kLanguageCount ? -1 : ordinal - 1);
    if (job_ < 0) {
        if (job_ == tb::TB_ERR_NO_LANGUAGE)
            ui::messages().titled(ui::MsgType::Information, QStringLiteral("Error"),
                                  QStringLiteral("Tabulon Language file not found."));
        else
            ui::messages().titled(ui::MsgType::Information, QStringLiteral("Error"),
                                  QStringLiteral("Can't open the Tabulon job."));
        // When the chosen language fails, openJob falls back to the default and then to every
        // ordinal.
        openJob();
    } else {
        installCallback();
    }
    preview_->setJob(job_);
    // Everything the properties set goes to the new job again (not the picture resolution).
    for (const auto &[number, value] : sent_)
        if (number != kTbEmfResolution)
            eng().TbSetOption(job_, number, value);
    eng().TbSetDebug(debugMode_);
    applyDialogMode();
    if (!projectPassword_.isEmpty())
        eng().TbSetOptionStringA(job_, tb::TB_OPTSTR_PASSWORD, projectPassword_);
    eng().TbSetOption(job_, kReservedReset, 0);
}

// --- properties ---

void TTb14_::SetLanguage(TLanguageType value)
{
    language_ = value;
    reopenJob();
}

void TTb14_::SetMaxRTFVersion(int value)
{
    // Only a real change reopens the job, since each reopen closes the current one.
    if (value == maxRtfVersion_)
        return;
    maxRtfVersion_ = value;
    reopenJob();
}

TPropUnitSystem TTb14_::UnitSystem() const
{
    // Engine codes 0, 1 and 5 map back directly; any other code reads as HiInch.
    switch (option(tb::opt::UnitSystem)) {
    case 0:
        return TPropUnitSystem::Metric;
    case 5:
        return TPropUnitSystem::HiMetric;
    case 1:
        return TPropUnitSystem::Inch;
    default:
        return TPropUnitSystem::HiInch;
    }
}

void TTb14_::SetUnitSystem(TPropUnitSystem value)
{
    // Indexed by the enum's value, so the enum must keep this order. HiMetric sends 5, which
    // UnitSystem reads back as HiMetric.
    const int codes[] = {0, 1, 5, 2}; // Metric, Inch, HiMetric, HiInch
    setOption(tb::opt::UnitSystem, codes[int(value)]);
}

void TTb14_::SetDialogBoxMode(TDialogboxMode value)
{
    dialogBoxMode_ = value;
    const int office97 = int(TDialogboxMode::Office97) + 1;
    // The base mode is the enum value plus one, capped at Office97's value plus one.
    dialogBaseMode_ = std::min(int(value) + 1, office97);
    setOption(kOfficeStyle, value == TDialogboxMode::OfficeXP     ? 1
                            : value == TDialogboxMode::Office2003 ? 2
                                                                  : 0);
    applyDialogMode();
}

void TTb14_::SetProjectPassword(const QString &password)
{
    // Kept so that reopenJob can send it to a new job.
    projectPassword_ = password;
    eng().TbSetOptionStringA(job_, tb::TB_OPTSTR_PASSWORD, password);
}

// --- notifications ---

int TTb14_::viewerButton(int engineId)
{
    const auto *end = std::end(kViewerButtons);
    const auto *it = std::find(std::begin(kViewerButtons), end, engineId);
    return it == end ? 0 : int(it - std::begin(kViewerButtons)) + 1;
}

intptr_t TTb14_::NotificationDispatcher(unsigned message, intptr_t parameter, intptr_t userValue)
{
    auto *self = reinterpret_cast<TTb14_ *>(userValue);
    // Only the low 16 bits of the message are dispatched; without a component the answer is 0.
    return self ? self->dispatch(message & 0xFFFF, parameter) : 0;
}

intptr_t TTb14_::dispatch(unsigned message, intptr_t parameter)
{
    void *record = reinterpret_cast<void *>(parameter);
    auto recordEvent = [&](const RecordEvent &event) { return tbFireRecordEvent(event, this, record, 0); };
    const int high = tbHighWord(parameter);
    const int low = tbLowWord(parameter);
    switch (message) {
    case 0:
        return recordEvent(OnDrawUserobj);
    case 1:
        // A handler for editing a user object answers 1, and no handler answers 0.
        return OnEditUserobj ? (recordEvent(OnEditUserobj), 1) : 0;
    case 10:
        return recordEvent(OnTableLine);
    case 11:
        return recordEvent(OnTableField);
    case 12:
        return recordEvent(OnExtFct);
    case 20:
        return recordEvent(OnObject);
    case 21:
        return recordEvent(OnPage);
    case 22:
        return recordEvent(OnProject);
    case 30: {
        intptr_t result = 0;
        if (OnHelp)
            OnHelp(this, high, low, result);
        return result;
    }
    case 31:
        if (OnEnableMenu)
            OnEnableMenu(this, parameter);
        return 0;
    case 32:
        if (OnModifyMenu)
            OnModifyMenu(this, parameter);
        return 0;
    case 33: {
        // Actions whose id matches run first; OnSelectMenu can then still set the answer.
        for (const auto &action : actions_)
            if (action.id == int(parameter) && action.OnExecute)
                action.OnExecute();
        intptr_t result = 0;
        if (OnSelectMenu)
            OnSelectMenu(this, int(parameter), result);
        return result;
    }
    case 34: {
        if (!OnGetViewerButtonState)
            return 0;
        const int engineState = qint16(low);
        // The handler starts at 3 for engine state 2, at 0 for -1 and at 2 otherwise. Left
        // unchanged, the engine gets 0; otherwise 0 becomes -1, 2 becomes 1, 3 becomes 2 and
        // anything else 0. For example, state 2 with the handler setting 0 answers -1.
        const int start = engineState == 2 ? 3 : engineState == -1 ? 0 : 2;
        int state = start;
        OnGetViewerButtonState(this, viewerButton(high), state);
        if (state == start)
            return 0;
        return state == 0 ? -1 : state == 2 ? 1 : state == 3 ? 2 : 0;
    }
    case 35: {
        if (!OnVarHelpText)
            return 0;
        QString &buffer = helpTextBuffer();
        buffer.clear();
        const QString *name = reinterpret_cast<const QString *>(parameter);
        OnVarHelpText(this, name ? *name : QString(), buffer);
        // At most 1023 characters go back to the engine.
        buffer.truncate(kTextBufferSize - 1);
        return reinterpret_cast<intptr_t>(&buffer);
    }
    case 37:
        return recordEvent(OnNtfyProgress);
    case 38: {
        bool performDefault = true;
        if (OnViewerButtonClicked)
            OnViewerButtonClicked(this, viewerButton(low), performDefault);
        // Answers 1 only when the handler turned off the default action.
        return performDefault ? 0 : 1;
    }
    case 39:
        return recordEvent(OnDlgExprVarBtn);
    case 40:
        return recordEvent(OnHostPrinter);
    case 51:
        if (OnExprError) {
            const QString *text = reinterpret_cast<const QString *>(parameter);
            OnExprError(this, text ? *text : QString());
        }
        return 0;
    case 58:
        return recordEvent(OnPrintJobInfo);
    case 61:
        if (OnSaveFileName) {
            const QString *file = reinterpret_cast<const QString *>(parameter);
            OnSaveFileName(this, file ? *file : QString());
        }
        return 0;
    case 63:
        if (OnProjectLoaded)
            OnProjectLoaded(this);
        return 0;
    case 64: {
        intptr_t result = 0;
        for (const auto &action : actions_) {
            if (action.id != high)
                continue;
            const int state = action.OnState ? action.OnState() : 0;
            // The last matching action decides: state 0 answers 1, state 1 answers 2, and other
            // states keep the earlier answer.
            result = state == 0 ? 1 : state == 1 ? 2 : result;
        }
        return result;
    }
    case 66:
        return recordEvent(OnDesignerPrintJob);
    case 1000:
        if (OnFailsFilter)
            OnFailsFilter(this);
        return 0;
    default:
        return 0;
    }
}

// --- wrappers ---

int TTb14_::DefineChartFieldStart()
{
    return eng().TbDefineChartFieldStart(job_);
}

int TTb14_::DefineFieldExt(const QString &name, const QString &contents, int type)
{
    // Outside a print run, and only when the dictionary holds fields, a "translated=name" entry is
    // sent before the field is defined. Names with @ or : are translated as expressions, dotted
    // names as qualified names, and others as plain names.
    if (!printing_ && !dictionary_->Fields().isEmpty()) {
        QString translated;
        if (name.contains(u'@') || name.contains(u':'))
            translated = dictionary_->TranslateExpression(name);
        else if (name.contains(u'.'))
            translated = dictionary_->TranslateQualifiedName(name);
        else
            translated = dictionary_->TranslateName(name, 2);
        eng().TbSetOptionStringA(job_, tb::TB_OPTSTR_DICTIONARY, translated + u'=' + name);
    }
    return eng().TbDefineFieldExtA(job_, name, contents, type, 0);
}

int TTb14_::DefineFieldFromDbField(const dbe::TField &field)
{
    using dbe::TFieldType;
    int type = tb::TB_FIELD_TEXT;
    // Integer, float, currency, BCD and auto-increment fields go as numbers, booleans and dates as
    // their own types, and everything else as text.
    switch (field.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    case TFieldType::ftAutoInc:
        type = tb::TB_FIELD_NUMBER;
        break;
    case TFieldType::ftBoolean:
        type = tb::TB_FIELD_BOOLEAN;
        break;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
        type = tb::TB_FIELD_DATE;
        break;
    default:
        break;
    }
    // An empty field's value is not read: it goes as "(NULL)" whatever its type.
    QString text;
    if (field.IsNull())
        text = QStringLiteral("(NULL)");
    else if (type == tb::TB_FIELD_DATE)
        text = base::de::formatGeneral(field.AsDateTime());
    else
        text = field.Text();
    return DefineFieldExt(field.FieldName(), text, type);
}

int TTb14_::DefineLayout(QWidget *window, const QString &title, int objectType, const QString &file)
{
    // The extension interface exists only while the designer runs; it is dropped again before
    // returning.
    installInterface();
    int id = kFirstActionId;
    for (auto &action : actions_) {
        action.id = id++;
        DesignerAddAction(action.id, action.flags(), action.MenuText, action.MenuHierarchy, action.Tooltip,
                          action.StatusText);
    }
    for (const QString &action : workspace_.ProhibitedActions)
        DesignerProhibitAction(action.toInt());
    for (const QString &function : workspace_.ProhibitedFunctions)
        DesignerProhibitFunction(function);
    for (const QString &object : workspace_.ReadOnlyObjects)
        DesignerProhibitEditingObject(object);
    const int result = eng().TbDefineLayoutA(job_, window, title, objectType, file);
    dropInterface();
    return result;
}

int TTb14_::SelectFileDlgTitleEx(QWidget *window, const QString &title, QString &file, int objectType)
{
    // The engine's buffer: 1024 bytes or four per character plus 4, of which it may fill 1023.
    QString buffer = file;
    // The capacity follows the sizes in the comment above.
    buffer.reserve(std::max<qsizetype>(kTextBufferSize, file.size() * 4 + 4));
    const int result = eng().TbSelectFileDlgTitleExA(job_, window, title, objectType, buffer, 1023, 0);
    // The file is taken from the buffer whatever the dialog answered.
    file = buffer;
    return result;
}

int TTb14_::DesignerProhibitAction(int id)
{
    return eng().TbDesignerProhibitAction(job_, id);
}

int TTb14_::DesignerProhibitFunction(const QString &name)
{
    return eng().TbDesignerProhibitFunctionA(job_, name);
}

int TTb14_::DesignerProhibitEditingObject(const QString &name)
{
    return eng().TbDesignerProhibitEditingObjectA(job_, name);
}

int TTb14_::DesignerAddAction(int id, int flags, const QString &menuText, const QString &menuHierarchy,
                              const QString &tooltip, const QString &statusText)
{
    return eng().TbDesignerAddActionA(job_, id, flags, menuText, menuHierarchy, tooltip, statusText);
}

int TTb14_::PrintEnd(int value)
{
    const int result = eng().TbPrintEnd(job_, value);
    dropInterface();
    printing_ = false;
    // The field-use cache is cleared with the run, so answers do not carry over into the next
    // project.
    usedFields_.clear();
    return result;
}

int TTb14_::PrintIsFieldUsed(const QString &name)
{
    // Asked for every field of every record: the engine's answer holds for the run.
    if (!printing_)
        return eng().TbPrintIsFieldUsedA(job_, name);
    // A name asked before in this run is answered from the cache without calling the engine.
    const auto it = usedFields_.constFind(name);
    if (it != usedFields_.cend())
        return *it;
    const int used = eng().TbPrintIsFieldUsedA(job_, name);
    usedFields_.insert(name, used);
    return used;
}

int TTb14_::PrintSetOption(int number, int value)
{
    return eng().TbPrintSetOption(job_, number, value);
}

int TTb14_::PrintSetOptionString(int number, const QString &text)
{
    return eng().TbPrintSetOptionStringA(job_, number, text);
}

int TTb14_::PrintWithBoxStart(int objectType, const QString &file, int printOptions, int boxType,
                              QWidget *window, const QString &text)
{
    installInterface();
    printing_ = true;
    // A new run starts with an empty cache, since the project may differ from the last run.
    usedFields_.clear();
    return eng().TbPrintWithBoxStartA(job_, objectType, file, printOptions, boxType, window, text);
}

int TTb14_::PrintDeclareChartRow(int value)
{
    return eng().TbPrintDeclareChartRow(job_, value);
}

int TTb14_::SetOptionString(int number, const QString &text)
{
    return eng().TbSetOptionStringA(job_, number, text);
}

int TTb14_::XSetParameter(int type, const QString &module, const QString &key, const QString &value)
{
    return eng().TbXSetParameterA(job_, type, module, key, value);
}

void TTb14_::installInterface()
{
    dropInterface();
    // Any earlier interface is dropped first. AddRef keeps this one alive until dropInterface
    // releases it.
    interface_ = new TbXInterface(objects_.get(), functions_.get());
    interface_->AddRef();
    eng().TbSetOption(job_, tb::opt::ExtensionInterface, reinterpret_cast<intptr_t>(interface_));
}

void TTb14_::dropInterface()
{
    if (!interface_)
        return;
    // The engine's pointer is cleared before the release, so it never holds a released interface.
    eng().TbSetOption(job_, tb::opt::ExtensionInterface, 0);
    interface_->Release();
    interface_ = nullptr;
}

// --- the designer and print runs ---

void TTb14_::fireDefine(const DefineEvent &event, bool variables, int userData, bool designMode,
                        int &percentage, bool &last, intptr_t &result)
{
    // Without a handler the field stage marks the last record, and the variable stage leaves last
    // untouched.
    if (!event) {
        if (!variables)
            last = true; // no one gives rows: the run has none beyond this
        return;
    }
    event(this, userData, designMode, percentage, last, result);
}

int TTb14_::Design(int userData, QWidget *parentWindow, const QString &title, int objectType,
                   QString projectFile, bool showFileSelect, bool allowNew)
{
    // allowNew sets or clears the may-be-new bit. The file dialog and DefineLayout each get their
    // own masked copy of the type.
    const int type =
        allowNew ? (objectType | tb::TB_OBJECT_MAY_BE_NEW) : (objectType & ~tb::TB_OBJECT_MAY_BE_NEW);
    if (showFileSelect) {
        const int result = SelectFileDlgTitleEx(parentWindow, QString(), projectFile, type & 0x800F);
        // Any nonzero answer from the file dialog ends the design run with that value.
        if (result != 0)
            return result;
    }
    DefineVariableStart();
    DefineChartFieldStart();
    DefineFieldStart();
    int percentage = 0;
    bool last = false;
    intptr_t result = 0;
    fireDefine(OnDefineVariables, true, userData, true, percentage, last, result);
    fireDefine(OnDefineFields, false, userData, true, percentage, last, result);
    return DefineLayout(parentWindow, title, type & 0x7FFF, projectFile);
}

int TTb14_::Print(int userData, int objectType, QString projectFile, bool showFileSelect, int printOptions,
                  int boxType, QWidget *parentWindow, const QString &boxText, bool showOptionsDialog,
                  const QString &previewTempPath)
{
    const bool delayHeader = DelayTableHeader() == TPropYesNo::Yes;
    const bool card = objectType == tb::TB_OBJECT_LABEL || objectType == tb::TB_OBJECT_CARD;
    intptr_t result = 0;
    bool last = false;
    int percentage = 0;
    if (showFileSelect) {
        const int r = SelectFileDlgTitleEx(parentWindow, QString(), projectFile, objectType & 0x7FFF);
        if (r != 0)
            return r;
    }
    DefineVariableStart();
    DefineChartFieldStart();
    fireDefine(OnDefineVariables, true, userData, true, percentage, last, result);
    // Fields are defined ahead of the run only for lists; cards get variables alone.
    if (objectType == tb::TB_OBJECT_LIST) {
        DefineFieldStart();
        fireDefine(OnDefineFields, false, userData, true, percentage, last, result);
    }
    const int start =
        PrintWithBoxStart(objectType, projectFile, printOptions, boxType, parentWindow, boxText);
    // A failed start ends without PrintEnd: only the interface and the printing flag are reset.
    if (start < 0) {
        dropInterface();
        printing_ = false;
        return start;
    }
    int flags = 0;
    // Bit 1 of the handler's flags keeps the finished preview from being shown.
    if (OnSetPrintOptions)
        OnSetPrintOptions(this, flags);
    if (showOptionsDialog) {
        // Cards offer copies in the dialog, lists offer the page range. The first page starts
        // unset, so the dialog's own choice can be told apart.
        if (card)
            PrintSetOption(tb::popt::Copies, 1);
        else
            PrintSetOption(tb::popt::ShowRange, 1);
        PrintSetOption(tb::popt::FirstPage, tb::TB_PAGE_UNSET);
        const int r = PrintOptionsDialog(parentWindow, boxText);
        if (r < 0) {
            PrintEnd(0);
            return r;
        }
        // Kept on purpose: the dialog's own choice of the first page stands; only an unset one
        // becomes page 1.
        if (PrintGetOption(tb::popt::FirstPage) == tb::TB_PAGE_UNSET)
            PrintSetOption(tb::popt::FirstPage, 1);
    }
    QString text, port;
    // The printer text read here is the box text for every update of the run.
    PrintGetPrinterInfo(text, 127, port, 39);
    const bool preview = PrintGetOption(tb::popt::Destination) == tb::TB_DEST_PREVIEW;
    if (preview)
        PreviewSetTempPath(previewTempPath);
    int copies = 1;
    if (card) {
        // At least one: a card loop without a page per round would never end.
        copies = std::max(1, PrintGetOption(tb::popt::Copies));
        PrintSetOption(tb::popt::Copies, 1);
    } else if (PrintGetOption(tb::popt::EngineCopies) == 0) {
        PrintSetOption(tb::popt::Copies, 1);
    }
    auto abort = [&]() {
        PrintEnd(0);
        return tb::TB_ERR_USER_ABORTED;
    };
    // A page, card or footer that does not fit on a fresh page either never will: trying once
    // more is enough, then the run ends with "page full".
    const auto zweimal = [](const auto &drucken) {
        const int ergebnis = drucken();
        return ergebnis == tb::TB_WRN_REPEAT_DATA ? drucken() : ergebnis;
    };
    auto volleSeite = [&]() {
        PrintEnd(0);
        // A table header that the caller did not ask to delay is switched back to undelayed.
        if (!card && !delayHeader)
            SetOption(tb::opt::DelayTableHeader, 0);
        return tb::TB_WRN_REPEAT_DATA;
    };
    if (card) {
        // Each round defines one record's variables and prints every copy as its own page. The
        // round ends at the last record, on an error, or when the current page reaches the last
        // page.
        while (!last && result == 0 &&
               PrintGetOption(tb::popt::CurrentPage) < PrintGetOption(tb::popt::LastPage)) {
            fireDefine(OnDefineVariables, true, userData, false, percentage, last, result);
            // The handler's percentage is clamped to 0..100 before the box shows it.
            percentage = std::clamp(percentage, 0, 100);
            result = PrintSetBoxText(text, percentage);
            if (result == tb::TB_ERR_USER_ABORTED)
                return abort();
            // Without a handler no one tells the last record: the run prints one card.
            if (!OnDefineVariables)
                last = true;
            for (int copy = 0; copy < copies; ++copy)
                if (zweimal([this] { return PrintPage(); }) == tb::TB_WRN_REPEAT_DATA)
                    return volleSeite();
        }
    } else {
        // The table header is delayed during the run and switched back at the end unless the
        // caller had it delayed.
        SetOption(tb::opt::DelayTableHeader, 1);
        // A record's text and bar in the box cost more than the record: the box follows the run
        // at most ten times a second, and Cancel is noticed as often.
        FortschrittsTakt boxTakt(boxTextInterval_);
        bool repeat = false;
        // Going on after the last record is allowed only to print again a row that did not fit on
        // the page before.
        auto going = [&]() { return (!last && result == 0) || (last && repeat && result == 0); };
        while (going() && PrintGetOption(tb::popt::CurrentPage) < PrintGetOption(tb::popt::LastPage)) {
            fireDefine(OnDefineVariables, true, userData, false, percentage, last, result);
            if (zweimal([this] { return PrintPage(); }) == tb::TB_WRN_REPEAT_DATA)
                return volleSeite();
            // The rows of one page. When PrintFields answers TB_WRN_REPEAT_DATA, the loop stops,
            // repeat is set and result cleared. The next page then prints the same row without a
            // new OnDefineFields and without declaring its chart row again. Success clears repeat.
            while (going()) {
                if (!repeat)
                    fireDefine(OnDefineFields, false, userData, false, percentage, last, result);
                percentage = std::clamp(percentage, 0, 100);
                if (boxTakt.faellig())
                    result = PrintSetBoxText(text, percentage);
                if (result == tb::TB_ERR_USER_ABORTED) {
                    if (!delayHeader)
                        SetOption(tb::opt::DelayTableHeader, 0);
                    return abort();
                }
                result = PrintFields();
                if (!repeat && UseChartFields() == TPropYesNo::Yes)
                    PrintDeclareChartRow(1);
                if (result != tb::TB_WRN_REPEAT_DATA)
                    repeat = false;
            }
            if (result == tb::TB_WRN_REPEAT_DATA) {
                repeat = true;
                result = 0;
            }
        }
        // The table footer gets the same single retry as a page.
        if (zweimal([this] { return PrintFieldsEnd(); }) == tb::TB_WRN_REPEAT_DATA)
            return volleSeite();
    }
    // Kept on purpose: a failure during the run stays the result; the end's own code only when all
    // went well.
    const int end = PrintEnd(0);
    if (result >= 0)
        result = end;
    if (!card && !delayHeader)
        SetOption(tb::opt::DelayTableHeader, 0);
    // The preview is shown only after a successful run without bit 1 in the handler's flags. Its
    // temporary files are deleted only when showing it also succeeded.
    if (preview && result == 0 && !(flags & 1)) {
        result = PreviewDisplay(projectFile, previewTempPath, parentWindow);
        if (result == 0)
            PreviewDeleteFiles(projectFile, previewTempPath);
    }
    return int(result);
}

} // namespace reporting
