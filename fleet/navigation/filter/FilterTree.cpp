/*
 * Checks filter trees and lays them out as the engine's expression buffer. Nodes refer to children
 * by node index, and field and constant nodes refer to operands by operand index.
 * checkTreeStructure enforces the size limits, operand sizes and offsets, the operators each node
 * class may carry, and a root from which no node is reached twice. BuildExpression writes a
 * header, then the nodes reached from the root in preorder, then the operand literals in operand
 * order. In doing so it turns child indices into byte offsets within the node area and operand
 * indices into offsets within the literal area.
 */
#include "navigation/filter/FilterTree.h"

#include <cstring>
#include <functional>

#include "navigation/filter/FilterValues.h"
#include "navigation/gemeinsam/NavExceptions.h"

namespace nav {

namespace {

constexpr int kHeaderSize = dbe::filter::layout::kHeaderSize;

// The same operator sets that AddOperatorNode produces; compare nodes carry only = and LIKE.
bool operatorFitsClass(std::int32_t nodeClass, std::int32_t op)
{
    switch (nodeClass) {
    case nodeUnary:
        return op == opBlank || op == opNotBlank || op == opNot;
    case nodeBinary:
        return (op >= opEq && op <= opLe) || op == opAnd || op == opOr;
    case nodeCompare:
        return op == opEq || op == opLike;
    case nodeField:
        return op == opField;
    case nodeConst:
        return op == opConst;
    default:
        return false;
    }
}

bool operandWellFormed(const TFilterOperand &operand)
{
    const std::uint8_t type = operand.type();
    if (operand.size() > TFilterOperand::kValueSize)
        return false;
    // For strings and field names, size counts the length byte plus the characters: "Ab" has
    // value[0] 2 and size 3. Other types need exactly their engine size, and an unknown type, size
    // 0, fails.
    if (type == etString || type == etFieldName)
        return operand.size() == operand.value()[0] + 1;
    const std::uint16_t size = EngineTypeSize(type);
    return size != 0 && operand.size() == size;
}

// The operand a field or constant node refers to.
int operandOf(const TFilterNode &node)
{
    if (node.nodeClass() == nodeField)
        return node.u16(10);
    if (node.nodeClass() == nodeConst)
        return node.u16(12);
    return -1;
}

bool nodeWellFormed(const FilterTree &tree, const TFilterNode &node)
{
    if (!operatorFitsClass(node.nodeClass(), node.op()))
        return false;
    // Child indices are 16-bit and so never negative; only the upper bound needs checking.
    for (int child : childNodes(node))
        if (child >= static_cast<int>(tree.nodes.size()))
            return false;
    const int operand = operandOf(node);
    if (operand < 0)
        return true;
    if (operand >= static_cast<int>(tree.operands.size()))
        return false;
    const TFilterOperand &o = tree.operands[static_cast<std::size_t>(operand)];
    if (node.nodeClass() == nodeField)
        return o.type() == etFieldName;
    // A constant node's type at 8 and size at 10 must repeat its operand's, as AddConstNode writes
    // them.
    return o.type() != etFieldName && node.u16(8) == o.type() && node.u16(10) == o.size();
}

} // namespace

std::vector<int> childNodes(const TFilterNode &node)
{
    switch (node.nodeClass()) {
    case nodeUnary:
        return {node.u16(8)};
    case nodeBinary:
        return {node.u16(8), node.u16(10)};
    case nodeCompare:
        return {node.u16(12), node.u16(14)};
    default:
        return {};
    }
}

TreeCheck checkTreeStructure(const FilterTree &tree)
{
    const int n = static_cast<int>(tree.nodes.size());
    // Trees with no root, or more than 70 nodes or operands, count as damaged.
    if (n > kMaxFilterNodes || tree.operands.size() > kMaxFilterOperands || tree.root < 0 || tree.root >= n)
        return TreeCheck::damaged;
    std::size_t total = kHeaderSize + TFilterNode::kSize * tree.nodes.size();
    for (const TFilterOperand &o : tree.operands) {
        // Each offset must equal the summed sizes of the operands before it: sizes 3 and 8 give
        // offsets 0 and 3.
        if (!operandWellFormed(o) ||
            o.offset() != total - kHeaderSize - TFilterNode::kSize * tree.nodes.size())
            return TreeCheck::damaged;
        total += o.size();
    }
    // The header stores the total size in 16 bits.
    if (total > 0xFFFF)
        return TreeCheck::damaged;
    // Unknown classes are reported before the per-node checks, which would otherwise call them
    // damaged.
    for (const TFilterNode &node : tree.nodes)
        if (node.nodeClass() < nodeUnary || node.nodeClass() > nodeConst)
            return TreeCheck::unknownNodeClass;
    for (const TFilterNode &node : tree.nodes)
        if (!nodeWellFormed(tree, node))
            return TreeCheck::damaged;
    // Every node reached at most once from the root.
    std::vector<bool> seen(static_cast<std::size_t>(n), false);
    // A node reached twice means sharing or a cycle, so the walk ends either way. Nodes not
    // reached from the root are allowed.
    std::vector<int> pending{tree.root};
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        if (seen[static_cast<std::size_t>(index)])
            return TreeCheck::damaged;
        seen[static_cast<std::size_t>(index)] = true;
        for (int child : childNodes(tree.nodes[static_cast<std::size_t>(index)]))
            pending.push_back(child);
    }
    return TreeCheck::ok;
}

QByteArray BuildExpression(const FilterTree &tree)
{
    const std::size_t nodeCount = tree.nodes.size();
    std::size_t literalSize = 0;
    for (const TFilterOperand &o : tree.operands)
        literalSize += o.size();
    const std::size_t total = kHeaderSize + TFilterNode::kSize * nodeCount + literalSize;
    if (total > 0xFFFF || tree.root < 0 || tree.root >= static_cast<int>(nodeCount))
        throw EDBVFilter(QStringLiteral("Kein Filter definiert"));

    QByteArray buffer(static_cast<qsizetype>(total), '\0');
    auto *bytes = reinterpret_cast<std::uint8_t *>(buffer.data());
    auto put16 = [&](std::size_t at, std::size_t v) {
        bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    const std::size_t literalStart = kHeaderSize + TFilterNode::kSize * nodeCount;
    // Header: version, total size, node count, node area start (the header size) and literal area
    // start.
    put16(0, dbe::filter::layout::kVersion);
    put16(2, total);
    put16(4, nodeCount);
    put16(6, kHeaderSize);
    put16(8, literalStart);

    std::size_t nextSlot = 0;
    // Each node takes its slot before its children, so the root is slot 0. A child's reference
    // becomes slot times node size within the node area. The buffer is sized for all nodes, so
    // nodes not reached from the root leave zeroed slots at the end.
    std::function<std::size_t(int)> write = [&](int index) -> std::size_t {
        if (nextSlot >= nodeCount) // only a shared or cyclic tree gets here
            throw EDBVFilter(QStringLiteral("Aktueller Filter nicht darstellbar"));
        const std::size_t slot = nextSlot++;
        TFilterNode copy = tree.nodes[static_cast<std::size_t>(index)];
        switch (copy.nodeClass()) {
        case nodeUnary:
            copy.setU16(8, static_cast<std::uint16_t>(TFilterNode::kSize * write(copy.u16(8))));
            break;
        case nodeBinary: {
            const std::size_t left = write(copy.u16(8));
            const std::size_t right = write(copy.u16(10));
            copy.setU16(8, static_cast<std::uint16_t>(TFilterNode::kSize * left));
            copy.setU16(10, static_cast<std::uint16_t>(TFilterNode::kSize * right));
            break;
        }
        case nodeCompare: {
            const std::size_t left = write(copy.u16(12));
            const std::size_t right = write(copy.u16(14));
            copy.setU16(12, static_cast<std::uint16_t>(TFilterNode::kSize * left));
            copy.setU16(14, static_cast<std::uint16_t>(TFilterNode::kSize * right));
            break;
        }
        case nodeField:
            // Operand indices become the operand's offset within the literal area.
            copy.setU16(10, tree.operands.at(copy.u16(10)).offset());
            break;
        case nodeConst:
            copy.setU16(12, tree.operands.at(copy.u16(12)).offset());
            break;
        default:
            break;
        }
        std::memcpy(bytes + kHeaderSize + TFilterNode::kSize * slot, copy.raw.data(), TFilterNode::kSize);
        return slot;
    };
    write(tree.root);

    std::uint8_t *literal = bytes + literalStart;
    // Literals go in operand order, back to back, matching the offsets the check demands. For
    // strings the length byte itself is not written.
    for (const TFilterOperand &o : tree.operands) {
        if (o.type() == etString || o.type() == etFieldName) {
            // Characters plus the terminating zero (the buffer is zero already).
            std::memcpy(literal, o.value() + 1, o.size() > 0 ? o.size() - 1u : 0u);
        } else {
            std::memcpy(literal, o.value(), o.size());
        }
        literal += o.size();
    }
    return buffer;
}

} // namespace nav
