/*
 * Keeps the named values and the options of a report job. NameList stores entries in definition
 * order behind a key index, and it memoizes lookups of names as callers spell them. The memo
 * depends on the translate and case options and is reset when they change. Job keeps options in a
 * map, mirrors the numbers below kTabled into an array prefilled with defaults, and resolves names
 * against fields and variables. paintNotifier turns the job's callback mask into the notifications
 * painting raises.
 */
#include "reportengine/run/Job.h"

#include "reportengine/model/NameTranslation.h"

namespace tb {

// The memo is cleared too, since its entry numbers would point at removed entries.
void NameList::clear()
{
    entries_.clear();
    index_.clear();
    given_.clear();
}

// Redefining a name only replaces the value, so the entry keeps its place and index. The memo
// stays valid then and is kept.
void NameList::define(const QString &name, const Value &value, bool caseSensitive)
{
    const QString key = nameKey(name, caseSensitive);
    const auto it = index_.constFind(key);
    if (it != index_.constEnd()) {
        entries_[size_t(*it)].value = value;
        return;
    }
    index_.insert(key, int(entries_.size()));
    entries_.push_back({name, value});
    given_.clear(); // a name that stood for none may stand for this one
}

// The memo also caches misses (-1). It is dropped when the options differ from those it was filled
// under, or when it reaches 4096 spellings, which keeps its size bounded.
int NameList::entryOf(const QString &given, bool translate, bool caseSensitive) const
{
    constexpr qsizetype kKept = 4096;
    const int options = (translate ? 1 : 0) | (caseSensitive ? 2 : 0);
    if (options != givenOptions_ || given_.size() >= kKept) {
        given_.clear();
        givenOptions_ = options;
    }
    const auto it = given_.constFind(given);
    if (it != given_.cend())
        return *it;
    // Translation happens before the key is built, so different spellings can share one entry.
    const int entry = index_.value(nameKey(translate ? translateName(given) : given, caseSensitive), -1);
    given_.insert(given, entry);
    return entry;
}

// An existing entry keeps its stored name. A new one is stored under the translated name when
// translating.
void NameList::defineGiven(const QString &given, bool translate, bool caseSensitive, const Value &value)
{
    const int entry = entryOf(given, translate, caseSensitive);
    if (entry >= 0)
        entries_[size_t(entry)].value = value;
    else
        define(translate ? translateName(given) : given, value, caseSensitive);
}

const Value *NameList::findGiven(const QString &given, bool translate, bool caseSensitive) const
{
    const int entry = entryOf(given, translate, caseSensitive);
    return entry >= 0 ? &entries_[size_t(entry)].value : nullptr;
}

const Value *NameList::find(const QString &name, bool caseSensitive) const
{
    const auto it = index_.constFind(nameKey(name, caseSensitive));
    return it == index_.constEnd() ? nullptr : &entries_[size_t(*it)].value;
}

// Numbers not listed default to 0. For example, defaultOption(15) gives 247 and defaultOption(3)
// gives 0.
intptr_t defaultOption(int number)
{
    static const std::map<int, intptr_t> defaults = {
        {0, 1},  {8, 1},  {9, 1},  {11, 1}, {15, 247}, {23, 182}, {25, 100}, {40, 1},  {42, 1},
        {46, 1}, {48, 1}, {50, 1}, {51, 1}, {26, -1},  {27, -1},  {28, -1},  {29, -1},
    };
    const auto it = defaults.find(number);
    return it == defaults.end() ? 0 : it->second;
}

// Prefilling the array with the defaults makes an unset tabled number read the same as otherOption
// would.
Job::Job(int handle, int language) : handle(handle), language(language)
{
    for (int number = 0; number < kTabled; ++number)
        tabled_[size_t(number)] = defaultOption(number);
}

intptr_t Job::otherOption(int number) const
{
    const auto it = options_.find(number);
    return it == options_.end() ? defaultOption(number) : it->second;
}

// Every number goes into the map. Only 0 up to kTabled-1 are mirrored, so negative numbers live
// only in the map.
void Job::setOption(int number, intptr_t value)
{
    options_[number] = value;
    if (number >= 0 && number < kTabled)
        tabled_[size_t(number)] = value;
}

// Both containers are copied together so the array never disagrees with the map.
void Job::copyOptions(const Job &other)
{
    options_ = other.options_;
    tabled_ = other.tabled_;
}

PreviewGeometry Job::previewGeometry() const
{
    PreviewGeometry geometry;
    geometry.zoomPercent = int(option(opt::PreviewZoom));
    geometry.left = int(option(opt::PreviewLeft));
    geometry.top = int(option(opt::PreviewTop));
    geometry.width = int(option(opt::PreviewWidth));
    geometry.height = int(option(opt::PreviewHeight));
    return geometry;
}

QString Job::definedName(const QString &name) const
{
    return option(opt::TranslateNames) != 0 ? translateName(name) : name;
}

// The cached answers depend on the translate and case options because the key does. A change of
// either empties the cache.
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

// usedNames_ holds keys as keyOf builds them, and old answers no longer hold for the new set.
void Job::setUsedNames(QSet<QString> keys)
{
    usedNames_ = std::move(keys);
    usedAnswers_.clear();
}

QString Job::keyOf(const QString &name) const
{
    return nameKey(definedName(name), caseSensitive());
}

// Without a callback every message answers 0. The job's user value travels as the third argument.
intptr_t Job::raise(unsigned message, intptr_t parameter)
{
    if (!callback)
        return 0;
    return callback(message, parameter, option(opt::CallbackUserValue));
}

// A module-specific key comes first, then the general one. Module "pdf" with key "Quality" tries
// "PDF|Quality", then "|Quality".
QString Job::exportParameter(const QString &module, const QString &key) const
{
    auto it = exportParameters.find(module.toUpper() + u'|' + key);
    if (it == exportParameters.end())
        it = exportParameters.find(QStringLiteral("|") + key);
    return it == exportParameters.end() ? QString() : it->second;
}

// A missing or empty target means "PDF". Other targets are compared in upper case.
QString Job::exportTarget() const
{
    const auto it = printOptionStrings.find(TB_PRNOPTSTR_EXPORT_TARGET);
    return it == printOptionStrings.end() || it->second.isEmpty() ? QStringLiteral("PDF")
                                                                  : it->second.toUpper();
}

// Precedence is variables before fields for a card, and fields before variables otherwise.
std::optional<Value> Job::lookup(const QString &name) const
{
    const bool translate = option(opt::TranslateNames) != 0;
    const bool sensitive = caseSensitive();
    // A card has no table: its names are the variables. Fields a list defined before in this job
    // stay until the next list starts its own, and must not hide them.
    const bool card = run && run->project().kind == ProjectKind::Card;
    if (card)
        if (const Value *v = variables.findGiven(name, translate, sensitive))
            return *v;
    if (const Value *v = fields.findGiven(name, translate, sensitive))
        return *v;
    if (!card)
        if (const Value *v = variables.findGiven(name, translate, sensitive))
            return *v;
    return std::nullopt;
}

// The lambda holds the job by reference, so the job must outlive the notifier. pagePainted is left
// empty.
PaintNotifier paintNotifier(Job &job)
{
    PaintNotifier notifier;
    const intptr_t mask = job.option(opt::CallbackMask);
    notifier.objects = mask & TB_MASK_OBJECT;
    notifier.pages = mask & TB_MASK_PAGE;
    notifier.project = mask & TB_MASK_PROJECT;
    notifier.tableLines = job.option(opt::TableColoring) == 1;
    notifier.raise = [&job](unsigned message, intptr_t parameter) { return job.raise(message, parameter); };
    return notifier;
}

} // namespace tb
