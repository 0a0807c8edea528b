/*
 * Checks expressions as the designer needs them. A small scanner finds the functions a source
 * calls, so prohibited ones can be refused. Names resolve against the sample fields, the sample
 * variables and the project's sums. checkExpression parses with the engine's parser and evaluates
 * with the samples to give a live value. faultyExpressions repeats the parse and function checks
 * over the whole project.
 */
#include "reportengine/designer/ExpressionCheck.h"

#include <algorithm>

#include "reportengine/expression/Expression.h"
#include "reportengine/model/NameTranslation.h"

namespace tb::designer {

namespace {

// Dot and dollar count, so "Kunde.Name" scans as one name and is inserted without brackets.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$';
}

// Keys come from nameKey under the case rule; the first match wins, and the result is null when
// none matches.
const Value *findIn(const std::vector<NameList::Entry> &entries, const QString &name, bool caseSensitive)
{
    const QString key = nameKey(name, caseSensitive);
    for (const auto &entry : entries)
        if (nameKey(entry.name, caseSensitive) == key)
            return &entry.value;
    return nullptr;
}

// Sum names always match without regard to case, whatever the settings say.
bool isSum(const Project &project, const QString &name)
{
    for (const auto &sum : project.sums)
        if (sum.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString prohibitedIn(const QString &source, const DesignerSettings &settings)
{
    for (const QString &function : calledFunctions(source))
        if (settings.prohibitedFunctions.contains(function, Qt::CaseInsensitive))
            return function;
    return QString();
}

} // namespace

// A name counts as a call when its next non-space character is '('. For example, Left("x(", 2) +
// Max ([b(]) yields Left and Max, and repeats are kept.
QStringList calledFunctions(const QString &source)
{
    QStringList functions;
    const int n = int(source.size());
    for (int i = 0; i < n;) {
        const QChar c = source[i];
        if (c == u'"') {
            // Texts end at a lone quote; "" stands for one inside.
            ++i;
            // For "a""b" the loop steps over a, jumps over the doubled quote, steps over b and
            // stops at the lone closing quote.
            while (i < n && !(source[i] == u'"' && (i + 1 >= n || source[i + 1] != u'"')))
                i += source[i] == u'"' ? 2 : 1;
            ++i;
        } else if (c == u'[') {
            const qsizetype close = source.indexOf(u']', i + 1);
            i = close < 0 ? n : int(close) + 1;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && isNameChar(source[j]))
                ++j;
            int k = j;
            while (k < n && source[k].isSpace())
                ++k;
            if (k < n && source[k] == u'(')
                functions << source.mid(i, j - i);
            i = j;
        } else {
            ++i;
        }
    }
    return functions;
}

std::optional<Value> sampleValue(const DesignerSettings &settings, const QString &name)
{
    // Fields are searched before variables, after the name is translated when the settings ask for
    // it.
    const QString defined = settings.translateNames ? translateName(name) : name;
    if (const Value *v = findIn(settings.fields, defined, settings.caseSensitive))
        return *v;
    if (const Value *v = findIn(settings.variables, defined, settings.caseSensitive))
        return *v;
    return std::nullopt;
}

ExpressionCheck checkExpression(const QString &source, const DesignerSettings &settings,
                                const Project &project, const QString &projectFile)
{
    ExpressionCheck check;
    QString error;
    int position = 0;
    const auto expression = Expression::parse(source, &error, &position);
    if (!expression) {
        check.accepted = false;
        check.error = error;
        check.position = position;
        return check;
    }
    // Runs only on source that parsed, so a refusal here leaves position at 0.
    const QString prohibited = prohibitedIn(source, settings);
    if (!prohibited.isEmpty()) {
        check.accepted = false;
        check.error = QStringLiteral("Die Funktion \"%1\" ist hier nicht erlaubt.").arg(prohibited);
        return check;
    }
    // Undefined names never refuse: accepted stays true and only the hint names them.
    for (const QString &name : expression->names())
        if (!sampleValue(settings, name) && !isSum(project, name))
            check.undefined << name;
    if (!check.undefined.isEmpty())
        check.hint = QStringLiteral("Nicht definiert (beim Druck leer): %1")
                         .arg(check.undefined.join(QStringLiteral(", ")));
    EvalContext context;
    context.page = 1;
    context.now = settings.now;
    context.projectFile = projectFile;
    // Sums get values only while printing, so here they evaluate as 0; the captured references
    // live only for this call.
    context.lookup = [&](const QString &name) -> std::optional<Value> {
        if (auto value = sampleValue(settings, name))
            return value;
        if (isSum(project, name))
            return Value::ofNumber(0);
        return std::nullopt;
    };
    // Runtime errors with the samples are ignored, so they never refuse an expression that parsed.
    context.onError = [](const QString &) {};
    check.value = expression->evaluate(context).toText();
    return check;
}

QString insertableName(const QString &name, bool translate)
{
    if (translate)
        return translateName(name);
    // A name is plain when it starts with a letter or '_' and holds only name characters: "Betrag"
    // stays, while "Betrag netto" and "1x" become "[Betrag netto]" and "[1x]".
    const bool plain = !name.isEmpty() && (name[0].isLetter() || name[0] == u'_') &&
                       std::all_of(name.begin(), name.end(), isNameChar);
    return plain ? name : QLatin1Char('[') + name + QLatin1Char(']');
}

QStringList faultyExpressions(const Project &project, const DesignerSettings &settings)
{
    QStringList faults;
    // Undefined names are no fault here, and a source that fails to parse is not also checked for
    // prohibited functions.
    for (const QString &source : project.expressions()) {
        QString error;
        if (!Expression::parse(source, &error))
            faults << QStringLiteral("%1: %2").arg(source, error);
        else if (const QString function = prohibitedIn(source, settings); !function.isEmpty())
            faults << QStringLiteral("%1: Funktion \"%2\" nicht erlaubt").arg(source, function);
    }
    return faults;
}

} // namespace tb::designer
