/*
 * Declares the version-6 component. It takes the shared option properties from TTbOptions and adds
 * the version-6 ones. The per-event enable flags live in enabled_, and dispatch reads them when a
 * notification arrives; some enable setters also change engine options or callback-mask bits.
 * Event handlers are public std::function members that the owner assigns, and dispatch skips an
 * empty one.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "PrvAppearance.h"
#include "TbEvents.h"
#include "TbOptions.h"
#include "reportengine/api/EngineTypes.h"

class QWidget;

namespace reporting {

// The version-6 engine component: owns one engine job from creation to destruction, mirrors the job's
// options as properties, turns the engine's notifications into events and wraps the engine functions
// with the job handle supplied. Wrappers return the engine's codes unchanged.
class TTb6_ : public QObject, public TTbOptions, public TTbSharedEvents {
    Q_OBJECT
public:
    // Event signatures; `record` is the engine's record for the message.
    using RecordEvent = std::function<void(QObject *sender, void *record)>;
    using ButtonStateEvent = std::function<void(QObject *sender, int nID, int nState, intptr_t &lResult)>;
    using VarHelpTextEvent =
        std::function<void(QObject *sender, const QString &varName, QString *&pszHelpText)>;
    using ButtonClickedEvent = std::function<void(QObject *sender, int nID, intptr_t &lResult)>;
    using DefineEvent = std::function<void(QObject *sender, int nUserData, bool bDummy, int *pnProgressInPerc,
                                           bool *pbLastRecord, intptr_t &lResult)>;

    // owner becomes the QObject parent. Construction also opens the engine job and writes the
    // starting options.
    explicit TTb6_(QObject *owner = nullptr);
    ~TTb6_() override;

    // preview_ is created in the constructor's initializer list, so the reference is valid from
    // construction on.
    TPrvAppearance &PreviewAppearance() { return *preview_; }

    // --- properties (the shared ones in TTbOptions) ---
    void SetLanguage(TLanguageType value);
    // AutoMultipage is a version-6-only, remembered row of the yes/no table, so once set it reads
    // back from sent_.
    TPropYesNo AutoMultipage() const { return YesNo(TbYesNo::AutoMultipage); }
    void SetAutoMultipage(TPropYesNo v) { SetYesNo(TbYesNo::AutoMultipage, v); }
    int MaxRTFVersion() const { return maxRtfVersion_; }
    // Only the member changes here. The value is narrowed to qint16, so 40000 is stored as -25536.
    void SetMaxRTFVersion(int value) { maxRtfVersion_ = qint16(value); }
    TPropUnitSystem UnitSystem() const;
    void SetUnitSystem(TPropUnitSystem value);
    void SetDialogBoxMode(TDialogboxMode value);

    // --- enable flags (24) ---
    struct EnableFlags {
        bool TableField = false, TableLine = false, DrawUserobj = false, EditUserobj = false, ExtFct = false,
             Object = false, Page = false, Project = false, GroupBegin = false, GroupEnd = false,
             GroupLine = false, HelpCallback = false, EnableMenu = false, ModifyMenu = false,
             SelectMenu = false, GetViewerButtonState = false, VarHelpText = false, NtfyProgress = false,
             ViewerButtonClicked = false, DlgExprVarBtn = false, HostPrinter = false, FailsFilter = false,
             DefineVariables = false, DefineFields = false;
    };
    const EnableFlags &Enabled() const { return enabled_; }
    void SetEnableTableFieldEvent(bool value);
    // Unlike SetEnableTableFieldEvent, this only stores the flag.
    void SetEnableTableLineEvent(bool value)
    {
        enabled_.TableLine = value;
    } // the mode changes only at design time
    // The inline setters only store the flag; the out-of-line ones also change engine state.
    void SetEnableDrawUserobjEvent(bool value) { enabled_.DrawUserobj = value; }
    void SetEnableEditUserobjEvent(bool value) { enabled_.EditUserobj = value; }
    void SetEnableExtFctEvent(bool value) { enabled_.ExtFct = value; }
    void SetEnableObjectEvent(bool value);
    void SetEnablePageEvent(bool value);
    void SetEnableProjectEvent(bool value);
    void SetEnableGroupBeginEvent(bool value) { enabled_.GroupBegin = value; }
    void SetEnableGroupEndEvent(bool value) { enabled_.GroupEnd = value; }
    void SetEnableGroupLineEvent(bool value) { enabled_.GroupLine = value; }
    void SetEnableHelpCallbackEvent(bool value);
    void SetEnableEnableMenuEvent(bool value) { enabled_.EnableMenu = value; }
    void SetEnableModifyMenuEvent(bool value) { enabled_.ModifyMenu = value; }
    void SetEnableSelectMenuEvent(bool value) { enabled_.SelectMenu = value; }
    void SetEnableGetViewerButtonStateEvent(bool value) { enabled_.GetViewerButtonState = value; }
    void SetEnableVarHelpTextEvent(bool value) { enabled_.VarHelpText = value; }
    void SetEnableNtfyProgressEvent(bool value) { enabled_.NtfyProgress = value; }
    void SetEnableViewerButtonClickedEvent(bool value) { enabled_.ViewerButtonClicked = value; }
    void SetEnableDlgExprVarBtnEvent(bool value);
    void SetEnableHostPrinterEvent(bool value);
    void SetEnableFailsFilterEvent(bool value) { enabled_.FailsFilter = value; }
    void SetEnableDefineVariablesEvent(bool value) { enabled_.DefineVariables = value; }
    void SetEnableDefineFieldsEvent(bool value) { enabled_.DefineFields = value; }

    // --- events ---
    RecordEvent OnDrawUserobj, OnEditUserobj, OnTableLine, OnTableField, OnExtFct, OnPage, OnProject,
        OnNtfyProgress;
    // dispatch passes a starting answer of 2 for GroupBegin and GroupLine and 0 for the others,
    // and returns that answer unchanged when the flag is off.
    RecordResultEvent OnObject, OnGroupBegin, OnGroupEnd, OnGroupLine, OnDlgExprVarBtn, OnHostPrinter;
    // Receives the high and low word of the notification parameter and writes the answer to
    // lResult, which starts at 0.
    ButtonStateEvent OnGetViewerButtonState;
    // pszHelpText arrives pointing at a shared buffer. The handler may fill it or repoint it, and
    // the string it finally points to must outlive the callback.
    VarHelpTextEvent OnVarHelpText;
    // nID is the low word of the notification parameter; lResult starts at 0.
    ButtonClickedEvent OnViewerButtonClicked;
    DefineEvent OnDefineVariables, OnDefineFields; // published, never fired by this component

    // The engine's callback: option 7 holds the component.
    static intptr_t NotificationDispatcher(unsigned message, intptr_t parameter, intptr_t userValue);

    // --- wrappers ---
    int DefineField(const QString &name, const QString &contents);
    int DefineLayout(QWidget *window, const QString &title, int objectType, const QString &file);
    int PrintEnd(int value);
    int PrintGetCurrentPage();
    int PrintGetItemsPerPage();
    int PrintGetItemsPerTable();
    int PrintWithBoxStart(int objectType, const QString &file, int printOptions, int boxType, QWidget *window,
                          const QString &text);
    int PrintIsFieldUsed(const QString &name);
    int PrintDidMatchFilter();
    // Why the engine refused the last start, in the user's words (may be empty).
    QString ErrorText();

private:
    // Opens a job only while job_ is negative, scanning languages if the default open fails.
    // Returns false after telling the user when nothing opens.
    bool OpenJob(bool reportFirst);
    // Returns true when job_ holds an error code, after showing a message.
    bool ShowJobError();
    // Must run after every change of job_, since the callback and its user value belong to the
    // job.
    void installCallback();
    // Sets or clears one callback-mask bit in the current job and leaves the other bits as they
    // are.
    void setMaskBit(intptr_t bit, bool on);
    // message arrives already reduced to its low 16 bits by NotificationDispatcher.
    intptr_t dispatch(unsigned message, intptr_t parameter);

    std::unique_ptr<TPrvAppearance> preview_;
    // The constructor writes 256 again, and SetLanguage carries the value across a language
    // change.
    qint16 maxRtfVersion_ = 256;
    // Read by dispatch before firing a handler, and replayed by SetLanguage into each new job.
    EnableFlags enabled_;
};

} // namespace reporting
