/*
 * Keeps a table of jobs keyed by integer handles and serves the numbered API calls on them: each
 * call looks its job up with find, returns a TB_ error code when the handle is unknown, and in
 * debug mode logs the result through trace. A job collects options, variables, fields, a
 * dictionary and designer restrictions until one of two paths uses them. TbDefineLayoutA consumes
 * the designer restrictions and opens the designer on a loaded or new project. For printing,
 * TbPrintWithBoxStartA loads and validates the project, builds the job's PrintRun and opens the
 * progress box; the option dialog and the TbPrint steps work on that run, and TbPrintEnd writes
 * the output and clears every per-run member. Handle -1 in TbSetOption and TbGetOption addresses
 * options kept for the engine as a whole.
 */
#include "reportengine/engine/Engine.h"

#include <algorithm>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "base/DateTime.h"
#include "base/GermanFormat.h"
#include "reportengine/designer/DesignRules.h"
#include "reportengine/designer/DesignerSession.h"
#include "reportengine/model/NameTranslation.h"
#include "reportengine/pages/PreviewFileWriter.h"
#include "reportengine/run/Job.h"
#include "reportengine/run/RunOutput.h"
#include "reportengine/run/StreamingJob.h"
#include "ui/PrintModule.h"

// Messages in this category are written only while debug_ is set through TbSetDebug.
Q_LOGGING_CATEGORY(lcEngine, "tb.engine")

namespace tb {

namespace {

// TbJobOpen accepts languages -1 to 41; -1 is stored as language 0.
constexpr int kLanguages = 42;

// German, or English for language 1 (the two string tables we carry).
QString say(const Job *job, const char *german, const char *english)
{
    // A null job gets the German text, as does every language other than 1.
    return job && job->language == 1 ? QString::fromUtf8(english) : QString::fromUtf8(german);
}

QString projectFilter(int objectType)
{
    // The low 15 bits carry the object type and higher bits carry flags such as
    // TB_OBJECT_MAY_BE_NEW, so a list type with that flag still gets the .lst filter; any type
    // that is neither list nor card gets the label filter.
    switch (objectType & 0x7FFF) {
    case TB_OBJECT_LIST:
        return QStringLiteral("Listen-Projekte (*.lst)");
    case TB_OBJECT_CARD:
        return QStringLiteral("Karten-Projekte (*.crd)");
    default:
        return QStringLiteral("Etiketten-Projekte (*.lbl)");
    }
}

// Keeps at most size - 1 characters, as a C buffer that needs room for its terminator: size 10
// keeps 9 characters, and a size of 0 or less empties the text.
void cut(QString &text, int size)
{
    if (size <= 0)
        text.clear();
    else if (text.size() > size - 1)
        text.truncate(size - 1);
}

// Checks a project for the object type; false with the reason.
bool validateProject(const Project &project, int objectType, bool tableOptional, QString *error)
{
    const int type = objectType & 0x7FFF;
    // Label projects are refused whatever their kind; a type other than list, card or label passes
    // this check for any project kind.
    if ((type == TB_OBJECT_LIST && project.kind != ProjectKind::List) ||
        (type == TB_OBJECT_CARD && project.kind != ProjectKind::Card) || type == TB_OBJECT_LABEL) {
        *error = QStringLiteral("Projektart passt nicht");
        return false;
    }
    // A list project without a table passes only when the caller allows it through the
    // NoTableAllowed option.
    if (project.kind == ProjectKind::List && !project.table() && !tableOptional) {
        *error = QStringLiteral("Listenprojekt ohne Tabelle");
        return false;
    }
    // The first expression that does not parse ends the check, and its source and the parser's
    // message become the reason.
    for (const QString &source : project.expressions()) {
        QString syntax;
        if (!Expression::parse(source, &syntax)) {
            *error = QStringLiteral("Formel \"%1\": %2").arg(source, syntax);
            return false;
        }
    }
    return true;
}

QStringList availablePrinters()
{
    const ui::PrintModule *module = ui::printModule();
    // Without a print module the list holds only the PDF pseudo printer, which is always appended
    // last.
    QStringList printers = module ? module->printerNames() : QStringList();
    printers.append(pdfPseudoPrinterName());
    return printers;
}

// Chooses in this order: the PDF pseudo printer when there is no print module, the printer saved
// in the project if it is installed, the system default, and the PDF pseudo printer when the
// system reports no default.
QString defaultPrinter(const Project &project)
{
    const ui::PrintModule *module = ui::printModule();
    if (!module)
        return pdfPseudoPrinterName();
    const QStringList installed = module->printerNames();
    if (!project.page.printer.isEmpty() && installed.contains(project.page.printer))
        return project.page.printer;
    const QString system = module->defaultPrinterName();
    return system.isEmpty() ? pdfPseudoPrinterName() : system;
}

} // namespace

QString pdfPseudoPrinterName()
{
    return QStringLiteral("PDF-Datei");
}

// When no store is given, projects are read and written by a JsonProjectStore; every dialog and
// progress call goes through ui_, so a ui must be supplied.
Engine::Engine(std::unique_ptr<EngineUi> ui, std::unique_ptr<ProjectStore> store)
    : ui_(std::move(ui)), store_(store ? std::move(store) : std::make_unique<JsonProjectStore>())
{
}

Engine::~Engine() = default;

StreamingJob *Engine::find(int job)
{
    // Negative handles, -1 for the engine-wide options included, never name a job.
    if (job < 0)
        return nullptr;
    const auto it = jobs_.find(job);
    return it == jobs_.end() ? nullptr : it->second.get();
}

// Hands the result back unchanged so that callers can write return trace(...); it only logs.
int Engine::trace(const char *function, int job, int result) const
{
    if (debug_)
        qCDebug(lcEngine) << function << "job" << job << "->" << result;
    return result;
}

QString Engine::previewFileName(const QString &project, const QString &directory)
{
    return previewFilePath(project, directory);
}

// --- jobs, options, callbacks ---

int Engine::TbJobOpen(int language)
{
    // Out-of-range languages are refused before a handle is taken, so a failed open uses up no
    // handle.
    if (language < -1 || language >= kLanguages)
        return trace("TbJobOpen", -1, TB_ERR_NO_LANGUAGE);
    // Each successful open takes the next counter value, which the open calls only ever increase.
    const int handle = nextHandle_++;
    auto job = std::make_unique<StreamingJob>(handle, language < 0 ? 0 : language);
    // now_ is a fixed time for the engine; where it is 0 the print start and the designer take the
    // current time instead.
    job->setNow(now_);
    jobs_[handle] = std::move(job);
    return trace("TbJobOpen", handle, handle);
}

int Engine::TbJobOpenCopy(int job)
{
    Job *source = find(job);
    if (!source)
        return trace("TbJobOpenCopy", job, TB_ERR_BAD_JOB);
    const int handle = nextHandle_++;
    auto copy = std::make_unique<StreamingJob>(handle, source->language);
    // The copy takes options, option strings, callback, variables, fields, chart fields,
    // dictionary, preview path and export parameters; it starts without a run, and print option
    // strings and pending designer restrictions are not taken over.
    copy->copyOptions(*source);
    copy->optionStrings = source->optionStrings;
    copy->callback = source->callback;
    copy->variables = source->variables;
    copy->fields = source->fields;
    copy->chartFields = source->chartFields;
    copy->dictionary = source->dictionary;
    copy->previewPath = source->previewPath;
    copy->exportParameters = source->exportParameters;
    copy->setNow(now_);
    jobs_[handle] = std::move(copy);
    // Logged under the source handle, while the new handle is returned.
    return trace("TbJobOpenCopy", job, handle);
}

int Engine::TbJobClose(int job)
{
    Job *j = find(job);
    if (!j)
        return trace("TbJobClose", job, TB_ERR_BAD_JOB);
    // A job closed during a run loses its progress box here; its run goes with the job when the
    // entry is erased.
    if (j->run)
        ui_->closeProgress();
    jobs_.erase(job);
    return trace("TbJobClose", job, TB_OK);
}

int Engine::TbSetOption(int job, int option, intptr_t value)
{
    // Options for handle -1 go straight into the engine-wide table and are not traced; TbGetOption
    // returns 0 for one never set.
    if (job == -1) {
        globalOptions_[option] = value;
        return TB_OK;
    }
    Job *j = find(job);
    if (!j)
        return trace("TbSetOption", job, TB_ERR_BAD_JOB);
    j->setOption(option, value);
    return TB_OK;
}

intptr_t Engine::TbGetOption(int job, int option)
{
    if (job == -1) {
        const auto it = globalOptions_.find(option);
        return it == globalOptions_.end() ? 0 : it->second;
    }
    Job *j = find(job);
    // The error code comes back as if it were the option's value, so a caller cannot tell it from
    // an option holding that number.
    if (!j)
        return TB_ERR_BAD_JOB;
    return j->option(option);
}

int Engine::TbSetOptionStringA(int job, int option, const QString &text)
{
    Job *j = find(job);
    if (!j)
        return trace("TbSetOptionStringA", job, TB_ERR_BAD_JOB);
    j->optionStrings[option] = text;
    // Dictionary strings accumulate, one entry per call, while optionStrings keeps only the last
    // text for each option.
    if (option == TB_OPTSTR_DICTIONARY)
        j->dictionary.append(text);
    return TB_OK;
}

int Engine::TbPrintSetOptionStringA(int job, int option, const QString &text)
{
    Job *j = find(job);
    if (!j)
        return trace("TbPrintSetOptionStringA", job, TB_ERR_BAD_JOB);
    // The export target can no longer change once the first page is laid out.
    if (option == TB_PRNOPTSTR_EXPORT_TARGET && j->run && j->run->currentPage() > 0)
        return trace("TbPrintSetOptionStringA", job, TB_ERR_BUSY);
    j->printOptionStrings[option] = text;
    return TB_OK;
}

int Engine::TbSetDlgboxMode(int mode)
{
    dialogMode_ = mode;
    return TB_OK;
}

int Engine::TbSetDebug(int value)
{
    debug_ = value;
    return TB_OK;
}

NotificationCallback Engine::TbSetNotificationCallback(int job, NotificationCallback callback)
{
    Job *j = find(job);
    if (!j)
        return nullptr;
    // The previous callback is returned so the caller can put it back; an unknown job gives null
    // and keeps nothing.
    NotificationCallback previous = j->callback;
    j->callback = callback;
    return previous;
}

// --- variables and fields ---

int Engine::TbDefineVariableStart(int job)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // Each Start call empties its list, so the Define calls that follow replace the earlier
    // definitions instead of adding to them.
    j->variables.clear();
    return TB_OK;
}

int Engine::TbDefineFieldStart(int job)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    j->fields.clear();
    return TB_OK;
}

int Engine::TbDefineChartFieldStart(int job)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    j->chartFields.clear();
    return TB_OK;
}

int Engine::TbDefineVariableA(int job, const QString &name, const QString &contents)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // Whether the name is translated follows the TranslateNames option at the moment of
    // definition, and the contents are always stored as text.
    j->variables.defineGiven(name, j->option(opt::TranslateNames) != 0, j->caseSensitive(),
                             Value::ofText(contents));
    return TB_OK;
}

int Engine::TbDefineFieldA(int job, const QString &name, const QString &contents)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    j->fields.defineGiven(name, j->option(opt::TranslateNames) != 0, j->caseSensitive(),
                          Value::ofText(contents));
    return TB_OK;
}

int Engine::TbDefineFieldExtA(int job, const QString &name, const QString &contents, int type, int)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    Value value;
    // The literal "(NULL)" makes a null value for every field type, before the type is looked at.
    if (contents == QLatin1String("(NULL)")) {
        value = Value::null();
    } else if (type == TB_FIELD_NUMBER) {
        const auto exact = valueNumber(contents);
        // An exact number parse is tried first; text it rejects is read by the tolerant parser
        // instead of being refused.
        value = Value::ofNumber(exact ? *exact : tolerantNumber(contents));
    } else if (type == TB_FIELD_BOOLEAN) {
        // A boolean that cannot be parsed counts as false.
        value = Value::ofBool(base::de::parseBool(contents.trimmed()).value_or(false));
    } else if (type == TB_FIELD_DATE) {
        const auto days = valueNumber(contents);
        // A date is given as a day number; unreadable text becomes null, not day 0.
        value = days ? Value::ofDate(*days) : Value::null();
    } else {
        value = Value::ofText(contents);
    }
    j->fields.defineGiven(name, j->option(opt::TranslateNames) != 0, j->caseSensitive(), value);
    return TB_OK;
}

int Engine::TbPrintIsFieldUsedA(int job, const QString &name)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // The set of used names is built from the project's expressions when a print run starts, in
    // TbPrintWithBoxStartA.
    return j->usesName(name) ? 1 : 0;
}

// --- designer and file selection ---

int Engine::TbDefineLayoutA(int job, QWidget *parent, const QString &title, int objectType,
                            const QString &file)
{
    Job *j = find(job);
    if (!j)
        return trace("TbDefineLayoutA", job, TB_ERR_BAD_JOB);
    // Restrictions and added actions hold for this one run, whichever way it ends: the components send
    // their whole list before every run.
    DesignerSession session;
    auto &settings = session.settings;
    // std::exchange moves each list into the session and leaves the job's list empty, so the
    // restrictions are used up even when the call is refused or fails below.
    settings.prohibitedActions = std::exchange(j->prohibitedActions, {});
    settings.prohibitedFunctions = std::exchange(j->prohibitedFunctions, {});
    settings.lockedObjects = std::exchange(j->lockedObjects, {});
    settings.actions = std::exchange(j->designerActions, {});
    // The busy check comes after the lists are taken, so a refused call during a print run still
    // discards them.
    if (j->run)
        return trace("TbDefineLayoutA", job, TB_ERR_BUSY);
    // Relative names are meant in the program directory, as for printing.
    const QString path = QFileInfo(file).isRelative() ? QDir::current().absoluteFilePath(file) : file;
    if (QFileInfo::exists(path)) {
        QString error;
        if (!store_->load(path, session.project, &error) ||
            !validateProject(session.project, objectType, j->option(opt::NoTableAllowed) != 0, &error)) {
            ui_->message(
                parent, title,
                say(j, "Fehlerhaftes Projekt \"%1\":\n%2", "Faulty project \"%1\":\n%2").arg(file, error));
            return trace("TbDefineLayoutA", job, TB_ERR_BAD_PROJECT);
        }
    } else if (!(objectType & TB_OBJECT_MAY_BE_NEW)) {
        ui_->message(parent, title,
                     say(j, "Projekt \"%1\" nicht gefunden.", "Project \"%1\" not found.").arg(file));
        return trace("TbDefineLayoutA", job, TB_ERR_BAD_PROJECT);
    } else {
        const int type = objectType & 0x7FFF;
        // A new project can only be a list or a card; other types are refused with the same
        // message as a kind mismatch.
        if (type != TB_OBJECT_LIST && type != TB_OBJECT_CARD) {
            ui_->message(parent, title,
                         say(j, "Fehlerhaftes Projekt \"%1\":\n%2", "Faulty project \"%1\":\n%2")
                             .arg(file, QStringLiteral("Projektart passt nicht")));
            return trace("TbDefineLayoutA", job, TB_ERR_BAD_PROJECT);
        }
        session.project =
            designer::newProject(type == TB_OBJECT_LIST ? ProjectKind::List : ProjectKind::Card);
        session.isNew = true;
    }
    session.file = path;
    // The caption joins the given title and the file name, for example "Design – orders.lst".
    session.caption = title + QStringLiteral(" – ") + QFileInfo(path).fileName();
    session.store = store_.get();
    // Messages from the designer reach the job's callback through raise.
    session.raise = [j](unsigned message, intptr_t parameter) { return j->raise(message, parameter); };
    settings.variables = j->variables.entries();
    settings.fields = j->fields.entries();
    settings.sortNames = j->option(opt::SortVariables) != 0;
    settings.showFunctions = j->option(opt::ShowPredefinedVars) != 0;
    settings.translateNames = j->option(opt::TranslateNames) != 0;
    settings.showDictionary = j->option(opt::ShowDictionary) != 0;
    settings.dictionary = j->dictionary;
    settings.unit = int(j->option(opt::UnitSystem));
    settings.multipleRowDefinitions = j->option(opt::MultipleTableLines) != 0;
    settings.caseSensitive = j->caseSensitive();
    // The designer gets the fixed now_ when one is set, else the current time.
    settings.now = now_ != 0 ? now_ : base::fromQDateTime(QDateTime::currentDateTime());
    // ProjectLoaded goes to the callback before the designer window is opened.
    j->raise(msg::ProjectLoaded, 0);
    ui_->runDesigner(parent, session);
    return trace("TbDefineLayoutA", job, TB_OK);
}

int Engine::TbSelectFileDlgTitleExA(int job, QWidget *parent, const QString &title, int objectType,
                                    QString &file, int size, int)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    QString chosen = file;
    // The flag lets the dialog accept a file that does not exist yet; on cancel the caller's file
    // is left unchanged.
    if (!ui_->selectFile(parent, title, projectFilter(objectType), (objectType & TB_OBJECT_MAY_BE_NEW) != 0,
                         chosen))
        return trace("TbSelectFileDlgTitleExA", job, TB_ERR_USER_ABORTED);
    // size + 1 keeps at most size characters: for size 5, cut keeps 5.
    cut(chosen, size + 1);
    file = chosen;
    return TB_OK;
}

int Engine::TbDesignerProhibitAction(int job, int id)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // Actions, functions, objects and added menu actions gather on the job until the next
    // TbDefineLayoutA takes them all.
    j->prohibitedActions.push_back(id);
    return TB_OK;
}

int Engine::TbDesignerProhibitFunctionA(int job, const QString &name)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    j->prohibitedFunctions.append(name);
    return TB_OK;
}

int Engine::TbDesignerProhibitEditingObjectA(int job, const QString &name)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    j->lockedObjects.append(name);
    return TB_OK;
}

int Engine::TbDesignerAddActionA(int job, int id, int flags, const QString &menuText,
                                 const QString &menuHierarchy, const QString &tooltip,
                                 const QString &statusText)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    j->designerActions.push_back({id, flags, menuText, menuHierarchy, tooltip, statusText});
    return TB_OK;
}

// --- print runs ---

int Engine::TbPrintWithBoxStartA(int job, int objectType, const QString &file, int printFlags, int boxType,
                                 QWidget *parent, const QString &boxTitle)
{
    Job *j = find(job);
    if (!j)
        return trace("TbPrintWithBoxStartA", job, TB_ERR_BAD_JOB);
    // Only one run per job can be open; TbPrintEnd has to come first.
    if (j->run)
        return trace("TbPrintWithBoxStartA", job, TB_ERR_BUSY);
    Project project;
    QString error;
    j->lastError.clear();
    if (!store_->load(file, project, &error) ||
        !validateProject(project, objectType, j->option(opt::NoTableAllowed) != 0, &error)) {
        // The reason stays readable through TbGetErrorTextA until the next start clears it.
        j->lastError = error;
        if (debug_)
            qCDebug(lcEngine) << "project" << file << error;
        return trace("TbPrintWithBoxStartA", job, TB_ERR_BAD_PROJECT);
    }
    // In debug mode the file is read a second time only to log warnings about its keys.
    if (debug_) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            for (const QString &warning : JsonProjectStore::keyWarnings(in.readAll()))
                qCDebug(lcEngine) << "project" << file << warning;
    }
    QSet<QString> used;
    for (const QString &source : project.expressions()) {
        // validateProject has already parsed every expression, so each parse here is taken to
        // succeed.
        const auto expression = Expression::parse(source);
        for (const QString &name : expression->names())
            used.insert(j->keyOf(name));
    }
    j->setUsedNames(std::move(used));

    // Export wins over preview and preview over printer: flags with both export and preview bits
    // give an export run.
    j->destination = (printFlags & TB_PRINT_EXPORT)    ? TB_DEST_EXPORT
                     : (printFlags & TB_PRINT_PREVIEW) ? TB_DEST_PREVIEW
                                                       : TB_DEST_PRINTER;
    // The print options are reset at every start: one copy, from page 1 to an open last page, and
    // the engine makes copies itself only when printing to a printer.
    j->printOptions[popt::Copies] = 1;
    j->printOptions[popt::FirstPage] = 1;
    j->printOptions[popt::LastPage] = TB_PAGE_OPEN;
    j->printOptions[popt::Destination] = j->destination;
    j->printOptions[popt::EngineCopies] = j->destination == TB_DEST_PRINTER ? 1 : 0;
    j->printOptions[popt::CurrentPage] = 0;
    j->aborted = false;
    // Only printer runs get a printer; for preview and export it stays empty.
    j->printer = j->destination == TB_DEST_PRINTER ? defaultPrinter(project) : QString();
    j->pdfFile.clear();
    j->setNow(now_ != 0 ? now_ : base::fromQDateTime(QDateTime::currentDateTime()));

    Layouter::Options options;
    options.spaceOptimization = j->option(opt::SpaceOptimization) != 0;
    options.multipleRowDefinitions = j->option(opt::MultipleTableLines) != 0;
    // The loaded project moves into the run, which also keeps a reference to the job.
    j->run = std::make_unique<PrintRun>(std::move(project), file, *j, options);
    j->boxParent = parent;
    // The notifier looks the job up by handle for each message, so it keeps working after the run
    // ends.
    j->previewNotifier = previewNotifier(job);
    ui_->openProgress(parent, boxTitle, boxType);
    j->raise(msg::ProjectLoaded, 0);
    return trace("TbPrintWithBoxStartA", job, TB_OK);
}

int Engine::TbPrintOptionsDialogA(int job, QWidget *parent, const QString &text)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // Without a started run the call is refused with the busy code.
    if (!j->run)
        return trace("TbPrintOptionsDialogA", job, TB_ERR_BUSY);
    if (j->aborted)
        return TB_ERR_USER_ABORTED;
    PrintOptionsRequest request;
    request.text = text;
    request.printerRun = j->destination == TB_DEST_PRINTER;
    request.showRange = j->printOptions[popt::ShowRange] != 0;
    if (request.printerRun)
        request.printers = availablePrinters();
    request.printer = j->printer;
    request.pdfFile = j->pdfFile;
    // The dialog starts with at least one copy and shows an unset first page as page 1.
    request.copies = std::max(1, j->printOptions[popt::Copies]);
    const int first = j->printOptions[popt::FirstPage];
    request.firstPage = first == TB_PAGE_UNSET ? 1 : first;
    request.lastPage = j->printOptions[popt::LastPage];
    if (!ui_->printOptions(parent, request)) {
        // The run ends without output: the caller shows no preview and deletes none, so a file
        // written now would stay behind in the temporary directory.
        j->optionsRefused = true;
        return trace("TbPrintOptionsDialogA", job, TB_ERR_USER_ABORTED);
    }
    // Copies and first page are raised to at least 1; printer and PDF file are only taken back for
    // printer runs.
    j->printOptions[popt::Copies] = std::max(1, request.copies);
    j->printOptions[popt::FirstPage] = std::max(1, request.firstPage);
    j->printOptions[popt::LastPage] = request.lastPage;
    if (request.printerRun) {
        j->printer = request.printer;
        j->pdfFile = request.pdfFile;
    }
    return TB_OK;
}

int Engine::TbPrintGetOption(int job, int option)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // The current page always comes from the run, and is 0 when none is open.
    if (option == popt::CurrentPage)
        return j->run ? j->run->currentPage() : 0;
    const auto it = j->printOptions.find(option);
    return it == j->printOptions.end() ? 0 : it->second;
}

int Engine::TbPrintSetOption(int job, int option, int value)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // Writes to the current page are accepted and ignored, keeping the run's own count.
    if (option != popt::CurrentPage) // read-only
        j->printOptions[option] = value;
    return TB_OK;
}

int Engine::TbPrint(int job)
{
    StreamingJob *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    if (!j->run)
        return trace("TbPrint", job, TB_ERR_BUSY);
    // A cancelled run answers every later step with TB_ERR_USER_ABORTED until TbPrintEnd.
    if (cancelled(*j))
        return TB_ERR_USER_ABORTED;
    // The streaming choice is made again before each step, and ui_ is passed to it.
    j->chooseStreaming(*ui_);
    return trace("TbPrint", job, j->run->print());
}

int Engine::TbPrintFields(int job)
{
    StreamingJob *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    if (!j->run)
        return trace("TbPrintFields", job, TB_ERR_BUSY);
    if (cancelled(*j))
        return TB_ERR_USER_ABORTED;
    j->chooseStreaming(*ui_);
    return trace("TbPrintFields", job, j->run->printFields());
}

int Engine::TbPrintFieldsEnd(int job)
{
    StreamingJob *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    if (!j->run)
        return trace("TbPrintFieldsEnd", job, TB_ERR_BUSY);
    if (cancelled(*j))
        return TB_ERR_USER_ABORTED;
    j->chooseStreaming(*ui_);
    return trace("TbPrintFieldsEnd", job, j->run->printFieldsEnd());
}

int Engine::TbPrintSetBoxTextA(int job, const QString &text, int percent)
{
    StreamingJob *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    if (!j->run)
        return TB_ERR_BUSY;
    if (cancelled(*j))
        return TB_ERR_USER_ABORTED;
    j->progressText = text;
    // Percentages are clamped to 0–100: 150 shows as 100, -5 as 0.
    j->progressPercent = std::clamp(percent, 0, 100);
    // A false answer means the user cancelled in the progress box; the abort flag makes later
    // steps stop too.
    if (!ui_->updateProgress(text, j->progressPercent)) {
        j->aborted = true;
        return trace("TbPrintSetBoxTextA", job, TB_ERR_USER_ABORTED);
    }
    return TB_OK;
}

int Engine::TbPrintGetCurrentPage(int job)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    return j->run ? j->run->currentPage() : 0;
}

int Engine::TbPrintGetItemsPerPage(int job)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    return j->run ? j->run->itemsPerPage() : 0;
}

// Items per table is answered with items per page.
int Engine::TbPrintGetItemsPerTable(int job)
{
    return TbPrintGetItemsPerPage(job);
}

int Engine::TbPrintDidMatchFilter(int job)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // Without a run the filter counts as matched.
    return j->run && !j->run->didMatchFilter() ? 0 : 1;
}

int Engine::TbPrintDeclareChartRow(int job, int)
{
    // The chart row kind is ignored; only the handle is checked.
    return find(job) ? TB_OK : TB_ERR_BAD_JOB;
}

int Engine::TbPrintGetPrinterInfoA(int job, QString &name, int nameSize, QString &port, int portSize)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // The name follows the destination and the port is always empty; both are then shortened to
    // their buffer sizes.
    switch (j->destination) {
    case TB_DEST_PREVIEW:
        name = QStringLiteral("Vorschau");
        break;
    case TB_DEST_EXPORT:
        name = QStringLiteral("Export (%1)").arg(j->exportTarget());
        break;
    default:
        name = j->printer;
    }
    port.clear();
    cut(name, nameSize);
    cut(port, portSize);
    return TB_OK;
}

int Engine::TbPrintEnd(int job, int)
{
    StreamingJob *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    if (!j->run)
        return TB_OK; // the loops end a failed start this way too
    // The progress box, with its cancel button, stays open until the output is written; a run
    // cancelled on its way has written nothing and ends as cancelled.
    int result = TB_ERR_USER_ABORTED;
    if (j->optionsRefused)
        result = TB_OK; // the run ended before it began: nothing to write
    else if (!cancelled(*j))
        result = writeRunOutput(*j, *ui_);
    // A preview shown while the run went on waits for TbPreviewDisplayA; with nothing to show it goes.
    if (j->preview && j->preview->shownWhileRunning() && result != TB_OK)
        ui_->dropRunningPreview();
    ui_->closeProgress();
    // Every per-run member is cleared so the job can start a new run, while the job itself stays
    // open.
    j->run.reset();
    j->stream.reset();
    j->pdf.reset();
    j->preview.reset();
    j->aborted = false;
    j->optionsRefused = false;
    j->progressText.clear();
    j->progressPercent = 0;
    j->printOptions[popt::CurrentPage] = 0;
    return trace("TbPrintEnd", job, result);
}

// --- preview and export parameters ---

QString Engine::TbGetErrorTextA(int job)
{
    Job *j = find(job);
    // An unknown handle gives an empty text.
    return j ? j->lastError : QString();
}

int Engine::TbPreviewSetTempPathA(int job, const QString &path)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    j->previewPath = path;
    return TB_OK;
}

int Engine::TbPreviewDisplayA(int job, const QString &file, const QString &path, QWidget *parent)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // A path given here wins over the job's preview path, and an empty one falls back to it.
    const QString preview = previewFileName(file, path.isEmpty() ? j->previewPath : path);
    if (!QFile::exists(preview))
        return trace("TbPreviewDisplayA", job, TB_ERR_NO_PREVIEW);
    // The preview window gets a notifier that looks up the job by handle, so messages still work
    // after the job is closed.
    ui_->showPreview(parent, preview, j->previewGeometry(), previewNotifier(job));
    return trace("TbPreviewDisplayA", job, TB_OK);
}

PreviewNotifier Engine::previewNotifier(int job)
{
    // The window may outlive the job: the job is looked up for each message.
    return [this, job](unsigned message, intptr_t parameter) -> intptr_t {
        Job *current = find(job);
        return current ? current->raise(message, parameter) : 0;
    };
}

bool Engine::cancelled(StreamingJob &job)
{
    // Closing the preview that follows the run cancels the run.
    if (!job.aborted && job.preview && job.preview->shownWhileRunning() && ui_->runningPreviewClosed())
        job.aborted = true;
    return job.aborted;
}

int Engine::TbPreviewDeleteFilesA(int job, const QString &file, const QString &path)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    const QString preview = previewFileName(file, path.isEmpty() ? j->previewPath : path);
    // A missing file and a failed removal both give TB_ERR_NO_PREVIEW.
    if (!QFile::exists(preview) || !QFile::remove(preview))
        return trace("TbPreviewDeleteFilesA", job, TB_ERR_NO_PREVIEW);
    return TB_OK;
}

int Engine::TbXSetParameterA(int job, int, const QString &module, const QString &key, const QString &value)
{
    Job *j = find(job);
    if (!j)
        return TB_ERR_BAD_JOB;
    // The key joins the upper-cased module and the key: module "pdf" with key "Quality" gives
    // "PDF|Quality", so module names match regardless of case and a later value replaces an
    // earlier one.
    j->exportParameters[module.toUpper() + u'|' + key] = value;
    return TB_OK;
}

} // namespace tb
