#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QStringList>

#include "dbe/Errors.h"

// Breaks a read off as a damaged page or a drive gone would: the step the storage takes at `at`
// (counted from 1) while a statement reading rows runs is interrupted, only that one (a read
// transaction's start and end go on).
class ReadBreaker {
public:
    explicit ReadBreaker(sqlite3 *db) : db_(db) {}

    // `read` broken off at each of its steps in turn either fails with the engine's error or gives
    // what it gives unbroken; at least one such read fails, and the next unbroken read is whole.
    void expectFailsOrWhole(const std::function<QString()> &read)
    {
        const QString whole = read();
        at_ = 0;
        taken_ = 0;
        sqlite3_progress_handler(db_, 1, &ReadBreaker::progress, this);
        read();
        const int steps = taken_;
        int failed = 0;
        QStringList partial; // "step: what was given"
        for (int at = 1; at <= steps; ++at) {
            at_ = at;
            taken_ = 0;
            try {
                if (const QString got = read(); got != whole)
                    partial << QStringLiteral("%1: %2").arg(at).arg(got);
            } catch (const dbe::EDBEngineError &) {
                ++failed;
            }
        }
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        EXPECT_TRUE(partial.isEmpty()) << "whole " << whole.toStdString() << ", given at steps "
                                       << partial.join(QStringLiteral("; ")).toStdString();
        EXPECT_GT(failed, 0);
        EXPECT_EQ(read(), whole);
    }

private:
    static int progress(void *p)
    {
        auto *b = static_cast<ReadBreaker *>(p);
        for (sqlite3_stmt *s = sqlite3_next_stmt(b->db_, nullptr); s; s = sqlite3_next_stmt(b->db_, s))
            if (sqlite3_stmt_busy(s) && (QByteArray(sqlite3_sql(s)).startsWith("SELECT") ||
                                         QByteArray(sqlite3_sql(s)).startsWith("PRAGMA")))
                return ++b->taken_ == b->at_ ? 1 : 0;
        return 0;
    }

    sqlite3 *db_;
    int at_ = 0, taken_ = 0;
};
