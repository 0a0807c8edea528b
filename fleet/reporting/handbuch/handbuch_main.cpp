// Build step: sets the help topics of a new client as the manual the program
// ships ("KARVFHB7.pdf"), so the manual and the help say the same.
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

#include "daten/StartDaten.h"
#include "handbuch/HandbuchSatz.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList argumente = app.arguments();
    if (argumente.size() != 2) {
        std::fprintf(stderr, "usage: karvenfp_handbuch OUTPUT.pdf\n");
        return 2;
    }
    QStringList themen;
    for (const fleet::startdaten::Zeile &zeile : fleet::startdaten::HilfeThemen())
        for (const auto &[feld, wert] : zeile)
            if (feld == QLatin1String("Hilfe"))
                themen << wert.toString();
    if (!reporting::HandbuchSchreiben(themen, argumente.at(1))) {
        std::fprintf(stderr, "karvenfp_handbuch: cannot write %s\n", qPrintable(argumente.at(1)));
        return 1;
    }
    return 0;
}
