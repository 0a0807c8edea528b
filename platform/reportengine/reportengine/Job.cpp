/*
 * Holds a job's state helpers: named values kept in definition order with a key index, option
 * lookup with built-in defaults, resolution of names through translation and case sensitivity,
 * cached answers on whether a name is used, the choice of where a run's lines and pages stream,
 * callback raising, and export settings.
 */
#include "reportengine/Job.h"

#include "reportengine/NameTranslation.h"

namespace tb {

// Both containers are cleared together, because the index holds positions into entries_.
void NameList::clear()
{
    entries_.clear();
    index_.clear();
}

// Redefining a name whose key already exists keeps the entry's first spelling and its place and
// replaces only the value.
void NameList::define(const QString &name, const Value &value, bool caseSensitive)
{
    const QString key = nameKey(name, caseSensitive);
    const auto it = index_.constFind(key);
    if (it != index_.constEnd()) {
        entries_[size_t(*it)].value = value;
        return;
    }
    // The index records the size before push_back, which is the new entry's position.
    index_.insert(key, int(entries_.size()));
    entries_.push_back({name, value});
}

// The returned pointer points into the vector, so a later define that adds an entry, or a clear,
// can invalidate it.
const Value *NameList::find(const QString &name, bool caseSensitive) const
{
    const auto it = index_.constFind(nameKey(name, caseSensitive));
    return it == index_.constEnd() ? nullptr : &entries_[size_t(*it)].value;
}

// Unlisted option numbers default to 0. For example, option 25 gives 100 and options 26 to 29 give
// -1 until they are set.
intptr_t defaultOption(int number)
{
    static const std::map<int, intptr_t> defaults = {
        {0, 1},  {8, 1},  {9, 1},  {11, 1}, {15, 247}, {23, 182}, {25, 100}, {40, 1},  {42, 1},
        {46, 1}, {48, 1}, {50, 1}, {51, 1}, {26, -1},  {27, -1},  {28, -1},  {29, -1},
    };
    const auto it = defaults.find(number);
    return it == defaults.end() ? 0 : it->second;
}

// An option that was set overrides its default even when it was set to 0.
intptr_t Job::option(int number) const
{
    const auto it = options.find(number);
    return it == options.end() ? defaultOption(number) : it->second;
}

// Does nothing once the run has started. An export stream takes priority, then a PDF, then a
// preview; lines go to the stream, which may be null, and pages go to the PDF or the preview.
void Job::chooseStreaming(EngineUi &ui)
{
    if (!run || run->started())
        return;
    stream = StreamedExport::forRun(*this);
    run->streamLinesTo(stream.get());
    pdf = stream ? nullptr : StreamedPdf::forRun(*this, ui);
    preview = stream || pdf ? nullptr : StreamedPreview::forRun(*this);
    run->streamPagesTo(pdf ? static_cast<PageSink *>(pdf.get()) : preview.get());
}

QString Job::definedName(const QString &name) const
{
    return option(opt::TranslateNames) != 0 ? translateName(name) : name;
}

// Answers are cached by raw name. Because a name's key depends on translation and case
// sensitivity, the cache is dropped whenever that pair changes. For example, translation on with
// case sensitivity gives 3.
bool Job::usesName(const QString &name) const
{
    const intptr_t options = (option(opt::TranslateNames) != 0 ? 1 : 0) | (caseSensitive() ? 2 : 0);
    if (options != usedAnswersOptions_) {
        usedAnswers_.clear();
        usedAnswersOptions_ = options;
    }
    const auto it = usedAnswers_.constFind(name);
    if (it != usedAnswers_.cend())
        return *it;
    const bool used = usedNames_.contains(keyOf(name));
    usedAnswers_.insert(name, used);
    return used;
}

// A new key set makes every cached answer stale.
void Job::setUsedNames(QSet<QString> keys)
{
    usedNames_ = std::move(keys);
    usedAnswers_.clear();
}

QString Job::keyOf(const QString &name) const
{
    return nameKey(definedName(name), caseSensitive());
}

// Without a callback it returns 0; otherwise the callback gets option 7's value as its user value.
intptr_t Job::raise(unsigned message, intptr_t parameter)
{
    if (!callback)
        return 0;
    return callback(message, parameter, option(opt::CallbackUserValue));
}

// Looks up "MODULE|key" first, with the module upper-cased, then "|key", which applies to any
// module. For example, module "pdf" with key "Title" tries "PDF|Title" and then "|Title", and
// gives an empty string if neither is found.
QString Job::exportParameter(const QString &module, const QString &key) const
{
    auto it = exportParameters.find(module.toUpper() + u'|' + key);
    if (it == exportParameters.end())
        it = exportParameters.find(QStringLiteral("|") + key);
    return it == exportParameters.end() ? QString() : it->second;
}

// A missing or empty target gives "PDF"; any other target is upper-cased.
QString Job::exportTarget() const
{
    const auto it = printOptionStrings.find(TB_PRNOPTSTR_EXPORT_TARGET);
    return it == printOptionStrings.end() || it->second.isEmpty() ? QStringLiteral("PDF")
                                                                  : it->second.toUpper();
}

std::optional<Value> Job::lookup(const QString &name) const
{
    // The name is translated once and used for both lists; nullopt comes back when neither list
    // holds it.
    const QString defined = definedName(name);
    const bool sensitive = caseSensitive();
    // A card has no table: its names are the variables. Fields a list defined before in this job
    // stay until the next list starts its own, and must not hide them.
    const bool card = run && run->project().kind == ProjectKind::Card;
    if (card)
        if (const Value *v = variables.find(defined, sensitive))
            return *v;
    if (const Value *v = fields.find(defined, sensitive))
        return *v;
    if (!card)
        if (const Value *v = variables.find(defined, sensitive))
            return *v;
    return std::nullopt;
}

} // namespace tb
