#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "reportengine/api/EngineTypes.h"
#include "reportengine/model/Value.h"
#include "reportengine/paint/PagePainter.h"
#include "reportengine/run/EngineUi.h"
#include "reportengine/run/PrintRun.h"

class QWidget;

namespace tb {

// Defined variables or fields in definition order; a redefinition replaces the value in place.
class NameList {
public:
    struct Entry {
        QString name;
        Value value;
    };
    void clear();
    void define(const QString &name, const Value &value, bool caseSensitive);
    const Value *find(const QString &name, bool caseSensitive) const;
    const std::vector<Entry> &entries() const { return entries_; }
    // The same by the name a caller gives, translated (option 51) when `translate`. Names are given
    // for every field of every record: what each stands for is worked out once, until the list is
    // cleared, gets a further name, or the options change.
    void defineGiven(const QString &given, bool translate, bool caseSensitive, const Value &value);
    const Value *findGiven(const QString &given, bool translate, bool caseSensitive) const;

private:
    // The entry a given name stands for, -1 for none.
    int entryOf(const QString &given, bool translate, bool caseSensitive) const;

    std::vector<Entry> entries_;
    QHash<QString, int> index_;
    mutable QHash<QString, int> given_;
    mutable int givenOptions_ = -1;
};

struct DesignerAction {
    int id = 0;
    int flags = 0;
    QString menuText, menuHierarchy, tooltip, statusText;
};

// One engine job: options, definitions, callback, designer settings and the print run in progress.
class Job : public RunHost {
public:
    Job(int handle, int language);

    int handle;
    int language;
    std::map<int, QString> optionStrings;
    std::map<int, QString> printOptionStrings;
    std::map<int, int> printOptions;
    std::map<QString, QString> exportParameters; // "module|key" -> value
    QString lastError;                           // why the last start failed
    NotificationCallback callback = nullptr;
    NameList variables;
    NameList fields;
    QStringList chartFields;
    QStringList dictionary;
    std::vector<int> prohibitedActions;
    QStringList prohibitedFunctions;
    QStringList lockedObjects;
    std::vector<DesignerAction> designerActions;
    QString previewPath;
    // Whether the last loaded project refers to the name. Asked for every field of every record
    // of a run, so each answer is kept until the project or the name options change.
    bool usesName(const QString &name) const;
    void setUsedNames(QSet<QString> keys);

    // The run in progress.
    std::unique_ptr<PrintRun> run;
    int destination = TB_DEST_PRINTER;
    bool aborted = false;
    // The options dialog was cancelled: the run ends without output.
    bool optionsRefused = false;
    // What the run's loop last showed in the progress box.
    QString progressText;
    int progressPercent = 0;
    QString printer;
    QString pdfFile;
    // The window the run's progress box stands over, and the preview window's callback.
    QPointer<QWidget> boxParent;
    PreviewNotifier previewNotifier;
    // Zoom and place of the preview window (options 25-29).
    PreviewGeometry previewGeometry() const;

    // Asked for every field of every record: the small option numbers are held in a table of their own.
    intptr_t option(int number) const
    {
        return number >= 0 && number < kTabled ? tabled_[size_t(number)] : otherOption(number);
    }
    void setOption(int number, intptr_t value);
    // Every option as the other job has it.
    void copyOptions(const Job &other);
    bool caseSensitive() const { return option(opt::VarsCaseSensitive) != 0; }
    // The name as definitions and lookups key it (translated under option 51, folded under option 46).
    QString keyOf(const QString &name) const;
    QString definedName(const QString &name) const;
    intptr_t raise(unsigned message, intptr_t parameter);
    QString exportParameter(const QString &module, const QString &key) const;
    QString exportTarget() const;

    // RunHost
    std::optional<Value> lookup(const QString &name) const override;
    void notify(unsigned message, intptr_t parameter) override { raise(message, parameter); }
    bool delayTableHeader() const override { return option(opt::DelayTableHeader) != 0; }
    double now() const override { return now_; }
    void setNow(double now) { now_ = now; }

private:
    static constexpr int kTabled = 128;
    intptr_t otherOption(int number) const;

    std::map<int, intptr_t> options_; // the options set
    std::array<intptr_t, kTabled> tabled_{};
    double now_ = 0;
    QSet<QString> usedNames_; // keys of the names the last loaded project refers to
    mutable QHash<QString, bool> usedAnswers_;
    mutable intptr_t usedAnswersOptions_ = -1; // the name options the answers were given under
};

// The value an option has before anyone sets it (the components' creation values).
intptr_t defaultOption(int number);

// Who hears of the painting of the job's pages: its callback, as its mask asks (no progress).
PaintNotifier paintNotifier(Job &job);

} // namespace tb
