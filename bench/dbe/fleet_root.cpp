/*
 * Sets up a generated fleet under one root directory. fleetRootEnvironment builds an environment
 * that puts data, config and temporary files below that root. prepareFleetRoot copies the root
 * variables into this process, runs the first-start setup, generates the vehicle rows under the
 * data root, and then removes those variables again.
 */
#include "fleet_root.h"

#include <cstdio>
#include <cstdlib>

#include <QDir>

#include "daten/Aliase.h"
#include "daten/ErsterStart.h"
#include "daten/schema/Katalog.h"
#include "dbe/Session.h"
#include "fleet_generator.h"

namespace {
// Only these are copied into this process; TMPDIR and QT_QPA_PLATFORM stay in the returned
// environment alone.
const char *const kRootVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "KARVENFP_CONFIG_DIR"};
} // namespace

QProcessEnvironment fleetRootEnvironment(const QString &root, const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/daten"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env.insert(QStringLiteral("KARVENFP_CONFIG_DIR"), root + QStringLiteral("/config/karvenfp"));
    // Temporary files (previews of a step that ends with its window open) go with the root.
    const QString temp = root + QStringLiteral("/tmp");
    // Creates the directory so that TMPDIR names an existing path.
    QDir().mkpath(temp);
    env.insert(QStringLiteral("TMPDIR"), temp);
    return env;
}

QString prepareFleetRoot(const QString &root, int vehicles)
{
    const QProcessEnvironment env = fleetRootEnvironment(root, QStringLiteral("offscreen"));
    // The first start finds its root through the environment of this process.
    for (const char *name : kRootVariables)
        setenv(name, env.value(QString::fromLatin1(name)).toUtf8().constData(), 1);
    {
        // The block ends the session before rows are generated.
        dbe::TSession session;
        fleet::ErsterStartEinrichten(session);
    }
    FleetDirectorySize size;
    size.vehicles = vehicles;
    const QString client = fleet::DatenWurzel() + QStringLiteral("/Datenbk");
    const long long rows =
        generateFleetDirectory(client, size, fleet::KatalogDesAlias(fleet::kAliasFuhrpark));
    std::printf("fleet: %d vehicles, %lld rows in %s\n", vehicles, rows, qPrintable(client));
    // Removed even if they were set before the call.
    for (const char *name : kRootVariables)
        unsetenv(name);
    return client;
}
