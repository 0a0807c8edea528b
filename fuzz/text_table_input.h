// One fuzz input as a text-file table: split at the first "\n--\n" into the schema
// and the rows, both written beside each other as NAME.SCH and NAME.TXT.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

struct TextTableInput {
    QByteArray schema, rows;
};

inline TextTableInput SplitTextTableInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = input.indexOf("\n--\n");
    if (cut < 0)
        return {input, QByteArray()};
    return {input.left(cut + 1), input.mid(cut + 4)};
}

// False when either file cannot be written whole (the input is then skipped).
inline bool WriteTextTable(const QString &directory, const QString &name, const TextTableInput &input)
{
    auto write = [](const QString &file, const QByteArray &bytes) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    const QDir dir(directory);
    return write(dir.filePath(name + QStringLiteral(".SCH")), input.schema) &&
           write(dir.filePath(name + QStringLiteral(".TXT")), input.rows);
}
