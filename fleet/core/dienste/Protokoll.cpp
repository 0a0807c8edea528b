#include "dienste/Protokoll.h"

#include <QString>

#include "base/Abort.h"

Q_LOGGING_CATEGORY(lcFleet, "karvenfp.fleet")

namespace fleet {

void Verschluckt(const char *wo, const std::exception &fehler)
{
    // A silent abort is no fault: the rules refused after their message, or
    // the user ended the command.
    if (dynamic_cast<const base::SilentAbort *>(&fehler))
        return;
    qCWarning(lcFleet).noquote() << wo << "übergangen:" << QString::fromLocal8Bit(fehler.what());
}

void Verschluckt(const char *wo)
{
    qCWarning(lcFleet).noquote() << wo << "übergangen: unbekannter Fehler";
}

} // namespace fleet
