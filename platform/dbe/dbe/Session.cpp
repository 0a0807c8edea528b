/*
 * Reads named aliases from a sectioned configuration file and resolves a database name, alias or
 * directory, to one storage object per canonical directory. It also keeps the catalogue of table
 * definitions and the datasets registered with it, which Close and the destructor close. byName_
 * caches name-to-storage lookups and is cleared whenever an alias changes or the session closes;
 * databases_ owns the storages, keyed by canonical path. TTransaction starts a transaction when
 * made and rolls it back on destruction unless Commit or Rollback ran.
 */
#include "dbe/Session.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include "dbe/DataSet.h"
#include "dbe/Errors.h"
#include "dbe/sqlite/Database.h"

namespace dbe {

namespace {

// Example: " path = /data" gives "PATH"; a line without '=' gives the whole line, trimmed and
// upper-cased.
QString paramKey(const QString &line)
{
    return line.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
}

} // namespace

TSession::TSession(const QString &configFile)
    : configFile_(configFile.isEmpty() ? DefaultConfigFile() : configFile)
{
    load();
}

TSession::~TSession()
{
    // Datasets that outlive their session are closed and forget it (the
    // default session itself may be going away at program end).
    for (TDataSet *d : std::vector<TDataSet *>(dataSets_)) {
        // A failing Close is swallowed: the destructor must not throw, and each dataset must still
        // be detached.
        try {
            d->Close();
        } catch (...) {
        }
        d->detachSession();
    }
}

TSession &TSession::Default()
{
    // Created on first use and destroyed at program end.
    static TSession session;
    return session;
}

QString TSession::DefaultConfigFile()
{
    // An explicit directory wins; otherwise karvenfp/dbe.cfg lies under XDG_CONFIG_HOME, or under
    // ~/.config when that is unset.
    const QString dir = qEnvironmentVariable("KARVENFP_CONFIG_DIR");
    if (!dir.isEmpty())
        return QDir(dir).filePath(QStringLiteral("dbe.cfg"));
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(base).filePath(QStringLiteral("karvenfp/dbe.cfg"));
}

void TSession::load()
{
    aliases_.clear();
    QFile f(configFile_);
    // A missing or unreadable file leaves no aliases and configFound_ false.
    configFound_ = f.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!configFound_)
        return;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    Alias *current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // current is taken again after each append, as appending may move the list's elements;
            // lines before the first header are ignored because current is still null.
            aliases_.append(Alias{line.mid(1, line.size() - 2).trimmed(), {}});
            current = &aliases_.last();
        } else if (current && line.contains(QLatin1Char('='))) {
            // Keys are stored upper-cased, and the value keeps everything after the first '='.
            // Example: "Path=/a=b" becomes "PATH=/a=b".
            current->params << paramKey(line) + QLatin1Char('=') + line.section(QLatin1Char('='), 1);
        }
    }
    for (Alias &a : aliases_) {
        // PATH first, as callers read it from the first line.
        std::stable_sort(a.params.begin(), a.params.end(), [](const QString &x, const QString &y) {
            // true sorts before false, so PATH lines come first and the other lines keep their
            // file order.
            return (paramKey(x) == QLatin1String("PATH")) > (paramKey(y) == QLatin1String("PATH"));
        });
    }
}

void TSession::SaveConfigFile()
{
    QDir().mkpath(QFileInfo(configFile_).absolutePath());
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file in place.
    QSaveFile f(configFile_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        engineError(ErrorCode::General,
                    QStringLiteral("Konfigurationsdatei %1 kann nicht geschrieben werden").arg(configFile_));
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const Alias &a : std::as_const(aliases_)) {
        out << '[' << a.name << "]\n";
        for (const QString &p : a.params)
            out << p << '\n';
        out << '\n';
    }
    out.flush();
    if (!f.commit())
        engineError(ErrorCode::General,
                    QStringLiteral("Konfigurationsdatei %1 kann nicht geschrieben werden").arg(configFile_));
    configFound_ = true;
}

TSession::Alias *TSession::findAlias(const QString &name)
{
    for (Alias &a : aliases_)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

const TSession::Alias *TSession::findAlias(const QString &name) const
{
    // Safe to cast away const: the non-const lookup changes nothing.
    return const_cast<TSession *>(this)->findAlias(name);
}

bool TSession::IsAlias(const QString &name) const
{
    return findAlias(name) != nullptr;
}

QStringList TSession::GetAliasNames() const
{
    QStringList names;
    for (const Alias &a : aliases_)
        names << a.name;
    return names;
}

QStringList TSession::GetAliasParams(const QString &name) const
{
    const Alias *a = findAlias(name);
    return a ? a->params : QStringList();
}

void TSession::AddStandardAlias(const QString &name, const QString &path)
{
    // The name cache is dropped because the alias may now lead elsewhere; an existing alias loses
    // all its other parameters.
    byName_.clear();
    if (Alias *a = findAlias(name)) {
        a->params = {QStringLiteral("PATH=") + path};
        return;
    }
    aliases_.append(Alias{name, {QStringLiteral("PATH=") + path}});
}

void TSession::ModifyAlias(const QString &name, const QStringList &params)
{
    byName_.clear();
    Alias *a = findAlias(name);
    if (!a)
        engineError(ErrorCode::General, QStringLiteral("Alias %1 ist nicht vorhanden").arg(name));
    for (const QString &p : params) {
        const QString key = paramKey(p);
        // Keys are normalized as load does, so "path=" replaces an existing "PATH=" line.
        const QString line = key + QLatin1Char('=') + p.section(QLatin1Char('='), 1);
        auto it = std::find_if(a->params.begin(), a->params.end(),
                               [&](const QString &x) { return paramKey(x) == key; });
        if (it != a->params.end())
            *it = line;
        else if (key == QLatin1String("PATH"))
            a->params.prepend(line);
        else
            a->params << line;
    }
}

void TSession::DeleteAlias(const QString &name)
{
    byName_.clear();
    aliases_.erase(
        std::remove_if(aliases_.begin(), aliases_.end(),
                       [&](const Alias &a) { return a.name.compare(name, Qt::CaseInsensitive) == 0; }),
        aliases_.end());
}

QString TSession::DirectoryOf(const QString &databaseName) const
{
    // The alias's PATH wins; an alias without PATH falls through and its name is taken as a
    // directory.
    if (const Alias *a = findAlias(databaseName)) {
        for (const QString &p : a->params)
            if (paramKey(p) == QLatin1String("PATH"))
                return QDir::cleanPath(p.section(QLatin1Char('='), 1).trimmed());
    }
    // Example: "" gives the current directory; "data" gives the absolute path of data under it.
    if (databaseName.isEmpty())
        return QDir::currentPath();
    return QDir::cleanPath(QDir(databaseName).absolutePath());
}

void TSession::Open()
{
    active_ = true;
}

void TSession::Close()
{
    for (TDataSet *d : std::vector<TDataSet *>(dataSets_))
        if (d->Active())
            d->Close();
    byName_.clear();
    databases_.clear();
    active_ = false;
}

detail::Database &TSession::databaseFor(const QString &databaseName)
{
    active_ = true;
    // Resolving a name costs file system calls; names seen before are remembered
    // until an alias changes or the session closes.
    auto known = byName_.find(databaseName);
    if (known != byName_.end())
        return *known->second;
    QString dir = DirectoryOf(databaseName);
    // Names that lead to a directory that is not there raise TableNotFound before any storage is
    // made.
    if (!QFileInfo(dir).isDir())
        engineError(ErrorCode::TableNotFound, QStringLiteral("Verzeichnis %1 ist nicht vorhanden").arg(dir));
    // Canonical, so two names for the same directory share one storage.
    dir = QFileInfo(dir).canonicalFilePath();
    auto it = databases_.find(dir);
    const bool opened = it == databases_.end();
    if (opened) {
        it = databases_
                 .emplace(dir, std::make_unique<detail::Database>(dir,
                                                                  [this](bool over) {
                                                                      // The handler is looked up at call time, so one set
                                                                      // after the storage opened is still used.
                                                                      if (OnStorageCheckWaits)
                                                                          OnStorageCheckWaits(over);
                                                                  }))
                 .first;
        it->second->onDamage([this](const QString &notice) {
            if (OnStorageDamaged)
                OnStorageDamaged(notice);
        });
    }
    byName_[databaseName] = it->second.get();
    // A notice the storage already holds when first opened goes to the handler here; later opens
    // through other names do not repeat it.
    if (opened && OnStorageDamaged && !it->second->damageNotice().isEmpty())
        OnStorageDamaged(it->second->damageNotice());
    return *it->second;
}

bool TSession::StorageChecksSettled()
{
    bool settled = true;
    // checkSettled is the left operand, so every storage is asked even after one is unsettled.
    for (auto &[dir, db] : databases_)
        settled = db->checkSettled() && settled;
    return settled;
}

void TSession::SettleStorageChecksBeforeEnd()
{
    for (auto &[dir, db] : databases_)
        db->settleBeforeEnd();
}

void TSession::registerDataSet(TDataSet *dataSet)
{
    // A dataset registered twice is kept once.
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

void TSession::unregisterDataSet(TDataSet *dataSet)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

void TSession::RegisterTables(const QList<TableDef> &tables)
{
    for (const TableDef &t : tables)
        RegisterTable(t);
}

void TSession::RegisterTable(const TableDef &table)
{
    const QString key = detail::tableKeyOf(table.name);
    // Walks backwards so removeAt cannot shift entries still to be visited; a def with the same
    // table key and alias (case-insensitive) is replaced, and the new one goes last.
    for (qsizetype i = catalogue_.size() - 1; i >= 0; --i)
        if (catalogueKeys_.at(i) == key &&
            catalogue_.at(i).alias.compare(table.alias, Qt::CaseInsensitive) == 0) {
            catalogue_.removeAt(i);
            catalogueKeys_.removeAt(i);
        }
    catalogue_.append(table);
    // catalogueKeys_ runs in step with catalogue_, one key per def.
    catalogueKeys_.append(key);
}

const TableDef *TSession::FindTableDef(const QString &databaseName, const QString &tableName) const
{
    const QString key = detail::tableKeyOf(tableName);
    const TableDef *any = nullptr;
    for (qsizetype i = 0; i < catalogue_.size(); ++i) {
        if (catalogueKeys_.at(i) != key)
            continue;
        const TableDef &t = catalogue_.at(i);
        // A def without an alias is only the fallback; one whose alias matches the name, or leads
        // to the same directory, wins at once. Example: defs with aliases "" and "Main", asked for
        // "Main", give the second.
        if (t.alias.isEmpty())
            any = &t;
        else if (t.alias.compare(databaseName, Qt::CaseInsensitive) == 0 ||
                 (IsAlias(t.alias) && DirectoryOf(t.alias) == DirectoryOf(databaseName)))
            return &t;
    }
    return any;
}

void TSession::StartTransaction(const QString &databaseName)
{
    // Each transaction call resolves the storage, creating it when the name is new.
    databaseFor(databaseName).startTransaction();
}

void TSession::Commit(const QString &databaseName)
{
    databaseFor(databaseName).commit();
}

void TSession::Rollback(const QString &databaseName)
{
    databaseFor(databaseName).rollback();
}

bool TSession::InTransaction(const QString &databaseName)
{
    return databaseFor(databaseName).inTransaction();
}

TTransaction::TTransaction(TSession &session, const QString &databaseName)
    : session_(session), databaseName_(databaseName)
{
    session_.StartTransaction(databaseName_);
}

TTransaction::TTransaction(const QString &databaseName) : TTransaction(TSession::Default(), databaseName) {}

TTransaction::~TTransaction()
{
    // Rolled back if neither Commit nor Rollback ran; a failure is swallowed, as a destructor must
    // not throw.
    if (open_) {
        try {
            session_.Rollback(databaseName_);
        } catch (...) {
        }
    }
}

void TTransaction::Commit()
{
    session_.Commit(databaseName_);
    // Cleared only after a successful commit, so a failed Commit is still rolled back on
    // destruction.
    open_ = false;
}

void TTransaction::Rollback()
{
    // Cleared before the rollback, so the destructor does not retry a failing Rollback.
    open_ = false;
    session_.Rollback(databaseName_);
}

} // namespace dbe
