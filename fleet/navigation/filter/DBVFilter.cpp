/*
 * Keeps one filter on a data set's cursor as a tree of fixed-size node and operand records. Rows
 * go through AddConstNode, AddFieldNode and AddOperatorNode into tree_. SetAdded turns the tree
 * into an engine expression and registers it, keeping the returned handle, and SetActive switches
 * that handle on and off. added_, active_ and state_ change together: adding needs a root,
 * activating adds first, and dropping the filter clears the tree. TreeToRows and
 * GetFilterDefinition walk the tree back into rows, and SaveToFile and LoadFromFile carry the tree
 * through a file, checking a loaded tree against the current fields before activating it.
 */
#include "navigation/filter/DBVFilter.h"

#include <functional>

#include <QFile>

#include "navigation/filter/FilterFile.h"
#include "navigation/filter/TableFilterDataSet.h"
#include "navigation/gemeinsam/NavExceptions.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"

namespace nav {

namespace {

const QString kNoTable = QStringLiteral("Tabelle für Filter undefiniert.");
const QString kNoFilter = QStringLiteral("Kein Filter definiert");

// Relies on the row operators having contiguous codes from opBlank to opLe; opNot, opAnd, opOr and
// opLike are refused as row operators.
bool isRowOperator(std::int32_t op)
{
    return op >= opBlank && op <= opLe;
}

} // namespace

// ClearTree may drop an added filter from a cursor that can fail; a destructor must not throw, so
// every exception is swallowed. dataSet_ is not owned, only forgotten.
TDBVFilter::~TDBVFilter()
{
    try {
        ClearTree();
    } catch (...) {
        // The cursor may be gone already; nothing to undo then.
    }
    dataSet_ = nullptr;
}

// Rebinding the set that the owned adapter already wraps does nothing. Otherwise the new adapter
// is bound first, and the other overload releases the old adapter after unbinding from it. Only
// then is the new adapter taken over; a null set leaves nothing owned.
void TDBVFilter::BindFilterDataSet(dbe::TDataSet *dataSet)
{
    auto *current = dynamic_cast<TableFilterDataSet *>(ownedDataSet_.get());
    if (dataSet && current && current->dataSet() == dataSet)
        return;
    auto adapter = dataSet ? std::make_unique<TableFilterDataSet>(dataSet) : nullptr;
    BindFilterDataSet(adapter.get());
    ownedDataSet_ = std::move(adapter);
}

void TDBVFilter::BindFilterDataSet(FilterDataSet *dataSet)
{
    if (dataSet == dataSet_)
        return;
    // added_ is cleared before ClearTree, so ClearTree only empties the tree and expression
    // instead of going back through SetAdded.
    if (dataSet_ && added_) {
        if (dataSet_->isDestroying()) {
            try {
                dataSet_->dropFilter(filterHandle_);
            } catch (...) {
            }
            filterHandle_ = 0;
        }
        added_ = false;
        active_ = false;
        ClearTree();
    }
    dataSet_ = dataSet;
    // The owned adapter survives only when it is the set being bound; binding any other set
    // releases it.
    if (ownedDataSet_.get() != dataSet)
        ownedDataSet_.reset();
    state_ = dataSet ? fsBound : fsNoDataSet;
}

void TDBVFilter::requireDataSet() const
{
    if (!dataSet_)
        throw EDBVFilter(kNoTable);
}

// The filter is no longer on the cursor (dropped, or the data set is going).
void TDBVFilter::forgetFilter()
{
    added_ = false;
    active_ = false;
    filterHandle_ = 0;
    state_ = fsBound;
    ClearTree();
}

// Throws when no set is bound. It also throws when the set is going and no filter is added. When a
// filter is added, it is forgotten locally without calling the cursor, which is being destroyed.
bool TDBVFilter::forgottenWithDataSet()
{
    requireDataSet();
    if (!dataSet_->isDestroying())
        return false;
    if (!added_)
        throw EDBVFilter(kNoTable);
    // Forgotten without asking the cursor.
    forgetFilter();
    return true;
}

// forgetFilter calls ClearTree with added_ already false, so removing does not recurse. When
// dropFilter throws, the filter stays added.
void TDBVFilter::SetAdded(bool add)
{
    if (forgottenWithDataSet() || added_ == add)
        return;
    if (!add) {
        dataSet_->dropFilter(filterHandle_);
        forgetFilter();
        return;
    }
    // Adding without a tree would hand the engine an expression of nothing.
    if (tree_.root < 0)
        throw EDBVFilter(kNoFilter);
    try {
        // The expression is cached and rebuilt only after ClearTree has emptied it together with
        // the tree.
        if (expression_.isEmpty())
            expression_ = BuildExpression(tree_);
        filterHandle_ = dataSet_->addFilter(expression_);
    } catch (...) {
        added_ = false;
        active_ = false;
        state_ = fsBound;
        ClearTree();
        throw;
    }
    // added_ is set only once the engine has returned a handle.
    added_ = true;
    state_ = fsAdded;
}

void TDBVFilter::SetActive(bool on)
{
    if (forgottenWithDataSet() || active_ == on)
        return;
    if (!on) {
        // Switching off keeps the filter added under its handle; only the active flags drop back.
        dataSet_->deactivateFilter(filterHandle_);
        active_ = false;
        state_ = fsAdded;
        return;
    }
    if (!added_)
        SetAdded(true);
    if (added_) {
        // The handler runs before activateFilter, while Active() is still false.
        if (OnStatus)
            OnStatus(*this, 4);
        dataSet_->activateFilter(filterHandle_);
        active_ = true;
        state_ = fsActive;
    }
}

// An added filter is dropped from the cursor first. Through forgetFilter that clears the tree once
// already, which is harmless to repeat.
void TDBVFilter::ClearTree()
{
    if (added_)
        SetAdded(false);
    tree_.clear();
    expression_.clear();
}

// Runs before each one-operand, one-node addition. The check refuses when either vector is already
// full, so the counts never pass 70; for example, with 69 operands the call passes and the push
// makes 70.
void TDBVFilter::checkTreeSlots() const
{
    if (static_cast<int>(tree_.operands.size()) >= kMaxFilterOperands ||
        static_cast<int>(tree_.nodes.size()) >= kMaxFilterNodes)
        throw EDBVFilter(QStringLiteral("Maximale Anzahl Operanden erreicht"));
}

// When NewConstOperand refuses the value, the tree stays unchanged and -1 is returned. The node
// keeps the operand index, which BuildExpression later replaces with the literal offset.
int TDBVFilter::AddConstNode(const FilterFieldInfo &field, const FieldValueBuffer &value, std::uint8_t mark)
{
    checkTreeSlots();
    std::optional<TFilterOperand> operand = NewConstOperand(field, value, mark);
    if (!operand)
        return -1;
    // An operand's offset must equal the summed sizes of the operands before it, as
    // checkTreeStructure demands.
    operand->setOffset(tree_.nextOperandOffset());
    const auto operandIndex = static_cast<std::uint16_t>(tree_.operands.size());
    tree_.operands.push_back(*operand);
    tree_.nodes.push_back(TFilterNode::constant(operand->type(), operand->size(), operandIndex));
    return static_cast<int>(tree_.nodes.size()) - 1;
}

// The node keeps the field number of the bound set and the index of the operand that holds the
// name; the field number is checked again when a saved tree is loaded.
int TDBVFilter::AddFieldNode(const QString &fieldName)
{
    checkTreeSlots();
    requireDataSet();
    TFilterOperand operand = NewNameOperand(fieldName);
    const FilterFieldInfo field = dataSet_->fieldByName(fieldName);
    operand.setOffset(tree_.nextOperandOffset());
    const auto operandIndex = static_cast<std::uint16_t>(tree_.operands.size());
    tree_.operands.push_back(operand);
    tree_.nodes.push_back(TFilterNode::field(static_cast<std::uint16_t>(field.fieldNo), operandIndex));
    return static_cast<int>(tree_.nodes.size()) - 1;
}

// Accepts opBlank through opOr plus opLike and returns -1 for anything else. Only the node count
// is limited, because an operator adds no operand.
int TDBVFilter::AddOperatorNode(std::int32_t op, int left, int right)
{
    if ((op < opBlank || op > opOr) && op != opLike)
        return -1;
    if (static_cast<int>(tree_.nodes.size()) >= kMaxFilterNodes)
        throw EDBVFilter(QStringLiteral("Maximale Anzahl Operatoren erreicht"));
    const int count = static_cast<int>(tree_.nodes.size());
    const bool unary = op == opBlank || op == opNotBlank || op == opNot;
    // A child that was never made (a refused constant) gives no node either.
    if (left < 0 || left >= count || (!unary && (right < 0 || right >= count)))
        return -1;

    // Yields the operand only for a constant node with a leading or trailing match mark; an exact
    // constant gives null.
    auto markedConstant = [&](int index) -> const TFilterOperand * {
        const TFilterNode &node = tree_.nodes[static_cast<std::size_t>(index)];
        if (node.nodeClass() != nodeConst)
            return nullptr;
        const TFilterOperand &operand = tree_.operands[node.u16(12)];
        return operand.mark() != markExact ? &operand : nullptr;
    };

    TFilterNode node;
    if (unary) {
        node = TFilterNode::unary(op, static_cast<std::uint16_t>(left));
    } else if (op == opLike || (op == opEq && (markedConstant(left) || markedConstant(right)))) {
        const TFilterOperand *constant = markedConstant(left);
        if (!constant) {
            const TFilterNode &r = tree_.nodes[static_cast<std::size_t>(right)];
            constant = r.nodeClass() == nodeConst ? &tree_.operands[r.u16(12)] : nullptr;
        }
        const auto partial =
            static_cast<std::uint16_t>(constant && constant->size() > 0 ? constant->size() - 1 : 0);
        node = TFilterNode::compare(op, partial, static_cast<std::uint16_t>(left),
                                    static_cast<std::uint16_t>(right));
    } else {
        node = TFilterNode::binary(op, static_cast<std::uint16_t>(left), static_cast<std::uint16_t>(right));
    }
    tree_.nodes.push_back(node);
    // count was the node total before the push, so it is the new node's index.
    return count;
}

// A null definition does nothing. Any earlier filter or built tree is removed before the rows are
// read, so a rejected row leaves no filter at all.
void TDBVFilter::ApplyFilterDef(const TFilterDefinition *definition, int anzahl, bool aktivieren)
{
    if (!definition)
        return;
    if (!dataSet_ || dataSet_->isDestroying())
        throw EDBVFilter(kNoTable);
    if (anzahl > kMaxFilterRows)
        throw EDBVFilterDefError(QStringLiteral("Maximale Anzahl Filterzeilen überschritten"));
    try {
        if (added_)
            SetAdded(false);
        else
            ClearTree(); // a tree built earlier without switching it on
        std::array<int, kMaxFilterRows> rowNodes{};
        for (int i = 0; i < anzahl; ++i) {
            const TFilterZeile &row = (*definition)[static_cast<std::size_t>(i)];
            if (!isRowOperator(row.Operator))
                throw EDBVFilter(QStringLiteral("Ungültiger Filteroperator"));
            const FilterFieldInfo field = dataSet_->fieldByName(row.FeldName);
            // Blank tests have no value: the buffer stays zeroed and the mark exact. Each row
            // still gets a constant, a field node on the left and the constant on the right.
            FieldValueBuffer value{};
            std::uint8_t mark = markExact;
            if (row.Operator != opBlank && row.Operator != opNotBlank) {
                TFieldType type = ftUnknown;
                if (!TextToFieldValue(field, row.Wert, type, mark, value))
                    throw EDBVFilter(QStringLiteral("Eingabe nicht vom erwarteten Typ !"));
            }
            const int c = AddConstNode(field, value, mark);
            const int d = AddFieldNode(row.FeldName);
            rowNodes[static_cast<std::size_t>(i)] = AddOperatorNode(row.Operator, d, c);
        }
        // No rows leave no tree (the root stays -1) and nothing to switch on.
        if (anzahl > 0) {
            // Rows are joined strictly left to right with no precedence. For rows A, B, C with
            // links And and Or, the tree is (A And B) Or C. The last row's link is never read.
            int root = rowNodes[0];
            for (int i = 0; i + 1 < anzahl; ++i) {
                const std::int32_t link = (*definition)[static_cast<std::size_t>(i)].Verknuepfung;
                if (link != opAnd && link != opOr)
                    throw EDBVFilter(QStringLiteral("Ungültige Verknüpfung"));
                root = AddOperatorNode(link, root, rowNodes[static_cast<std::size_t>(i) + 1]);
            }
            tree_.root = root;
            if (aktivieren)
                SetActive(true);
        }
    } catch (...) {
        try {
            dataSet_->resync();
        } catch (...) {
        }
        throw;
    }
    // Also runs when no rows were given, after the old filter was removed.
    dataSet_->resync();
}

void TDBVFilter::TreeToRows(TFilterEditRows &rows, int &count) const
{
    rows = TFilterEditRows{};
    count = 0;
    if (tree_.root < 0)
        return;
    // current is the row being filled. count is one past the highest row reached, and the walk
    // throws once that would pass 10.
    int current = 0;
    std::function<void(int)> walk = [&](int index) {
        if (count < current + 1) {
            count = current + 1;
            if (count > kMaxFilterRows)
                throw EDBVFilterDefError(QStringLiteral("Maximale Anzahl Filterzeilen überschritten"));
        }
        const TFilterNode &node = tree_.nodes.at(static_cast<std::size_t>(index));
        // This reference stays on the row where the node started. For And/Or the link is written
        // through a fresh index, because walking the left side can advance current.
        TFilterEditRow &row = rows[static_cast<std::size_t>(current)];
        const std::int32_t op = node.op();
        if (op == opBlank || op == opNotBlank) {
            row.op = op;
            walk(node.u16(8));
        } else if ((op >= opEq && op <= opLe) || op == opLike) {
            row.op = op;
            const bool compare = node.nodeClass() == nodeCompare;
            walk(node.u16(compare ? 12 : 8));
            walk(node.u16(compare ? 14 : 10));
        } else if (op == opAnd || op == opOr) {
            walk(node.u16(8));
            rows[static_cast<std::size_t>(current)].link = op;
            ++current;
            walk(node.u16(10));
        } else if (op == opField) {
            const QString name = readShortString(tree_.operands.at(node.u16(10)).value());
            requireDataSet();
            // Rows show the field's display label, cut to 63 characters, not its stored name.
            row.name = dataSet_->fieldByName(name).displayLabel.left(63);
        } else if (op == opConst) {
            TFieldType type = ftUnknown;
            QString text;
            std::uint8_t mark = 0;
            if (!OperandToText(tree_.operands.at(node.u16(12)), type, text, mark))
                throw EDBVFilter(QStringLiteral("Unbekannter Feldtyp"));
            row.dataType = static_cast<std::uint8_t>(type);
            writeShortString(row.value.data(), text);
            row.mark = mark;
        } else {
            // Any other operator, for example opNot, has no row form.
            throw EDBVFilter(QStringLiteral("Aktueller Filter nicht darstellbar"));
        }
    };
    walk(tree_.root);
}

// Without an added filter, anzahl is 0. With a null definition only anzahl is set, which serves as
// a count query.
void TDBVFilter::GetFilterDefinition(TFilterDefinition *definition, int &anzahl) const
{
    anzahl = 0;
    if (!added_)
        return;
    TFilterEditRows rows;
    int count = 0;
    TreeToRows(rows, count);
    anzahl = count;
    if (!definition)
        return;
    for (int i = 0; i < count; ++i) {
        const TFilterEditRow &row = rows[static_cast<std::size_t>(i)];
        TFilterZeile &out = (*definition)[static_cast<std::size_t>(i)];
        // The display label from TreeToRows is turned back into the field name.
        out.FeldName = dataSet_->fieldNameOfLabel(row.name);
        out.Operator = row.op;
        out.Verknuepfung = row.link;
        if (row.op == opBlank || row.op == opNotBlank) {
            out.Wert.clear();
            continue;
        }
        // Our native character set is the stored one: transliteration changes nothing.
        QString text = row.valueText();
        // Marks become ".." around the text: "Ab" with a trailing mark gives "Ab..", and with a
        // leading mark "..Ab".
        if (row.mark & markLeading)
            text.prepend(QStringLiteral(".."));
        if (row.mark & markTrailing)
            text.append(QStringLiteral(".."));
        out.Wert = text;
    }
}

void TDBVFilter::SaveToFile(const QString &fileName) const
{
    if (!added_)
        throw EDBVFilter(kNoFilter);
    // The file gets the data set's caption, which LoadFromFile compares with the table it is
    // loaded into.
    const QByteArray bytes = encodeFilterFile(dataSet_->caption(), tree_);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EStreamError(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName));
    // A short write is reported like a failed one.
    if (file.write(bytes) != bytes.size())
        throw EStreamError(QStringLiteral("Stream-Schreibfehler"));
}

std::optional<QString> TDBVFilter::checkLoadedTree() const
{
    // Field and constant leaves store what they saw in these shared variables. The comparison
    // above them, checked after both children, compares them with the current set's field.
    QString fieldName;
    int fieldNo = 0;
    int constantType = -1;
    std::function<std::optional<QString>(int)> check = [&](int index) -> std::optional<QString> {
        const TFilterNode &node = tree_.nodes[static_cast<std::size_t>(index)];
        switch (node.nodeClass()) {
        case nodeUnary:
            return check(node.u16(8));
        case nodeBinary:
        case nodeCompare: {
            const bool compare = node.nodeClass() == nodeCompare;
            if (auto failure = check(node.u16(compare ? 12 : 8)))
                return failure;
            if (auto failure = check(node.u16(compare ? 14 : 10)))
                return failure;
            // And/Or only pass their children's result on. Binary comparisons and every compare
            // node (= and LIKE) check the field.
            if (!compare && !(node.op() >= opEq && node.op() <= opLe))
                return std::nullopt;
            const auto field = dataSet_->findField(fieldName);
            if (!field)
                return QStringLiteral("Feld nicht gefunden.");
            if (field->fieldNo != fieldNo)
                return QStringLiteral("Falsche Feldnummer.");
            try {
                // A field type the engine cannot map counts as a wrong type rather than passing
                // the exception on.
                if (EngineFieldType(field->dataType) != constantType)
                    return QStringLiteral("Falscher Feldtyp.");
            } catch (const EDBVFilter &) {
                return QStringLiteral("Falscher Feldtyp.");
            }
            return std::nullopt;
        }
        case nodeField:
            fieldName = readShortString(tree_.operands[node.u16(10)].value());
            fieldNo = node.u16(8);
            return std::nullopt;
        case nodeConst:
            constantType = node.u16(8);
            return std::nullopt;
        default:
            // The empty string marks an invalid node class and is turned into its own message
            // below.
            return QString(); // invalid node class
        }
    };
    std::optional<QString> failure = check(tree_.root);
    if (!failure)
        return std::nullopt;
    // Other failures name the field that was last seen.
    if (failure->isEmpty())
        return kReadPrefix + QStringLiteral("Ungültiger Knotentyp");
    return kReadPrefix + QStringLiteral("Tabellenstruktur wurde geändert:\r\n") +
           QStringLiteral("Feldname: %1, Feldnummer: %2").arg(fieldName).arg(fieldNo) +
           QStringLiteral("\r\n") + *failure;
}

void TDBVFilter::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EStreamError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(fileName));
    // The current filter is removed before the magic and header are checked, so any later failure,
    // or a No to the question, leaves no filter.
    requireDataSet();
    // The current filter goes before anything is checked.
    if (added_)
        SetAdded(false);
    else
        ClearTree();

    if (!isFilterFileMagic(file.read(kFilterFileMagicSize)))
        throw EDBVFilter(QStringLiteral("Datei %1 ist keine Filterdefinitionsdatei").arg(fileName));
    const FilterFileHeader header = decodeFilterFileHeader(readExactly(file, kFilterFileHeaderSize));
    const QString caption = dataSet_->caption();
    if (header.tableName != caption) {
        const QString question =
            QStringLiteral(
                "Filter wurde für Tabelle %1 definiert!\r\nTrotzdem Anwendung auf Tabelle %2 versuchen ?")
                .arg(header.tableName, caption);
        const bool yes =
            OnConfirmTableMismatch ? OnConfirmTableMismatch(question) : ui::messages().question(question);
        // Declining returns with the old filter already removed and nothing loaded.
        if (!yes)
            return;
    }

    ui::HourglassScope hourglass;

    FilterTree loaded = readFilterFileTree(file, header);
    // expression_ was cleared above, so SetActive builds the expression from the loaded tree.
    tree_ = std::move(loaded);
    if (const auto failure = checkLoadedTree()) {
        // A tree that no longer fits the table is discarded before the exception.
        ClearTree();
        throw EDBVFilter(*failure);
    }
    SetActive(true);
    dataSet_->resync();
}

} // namespace nav
