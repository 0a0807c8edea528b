/*
 * Ties the chart interfaces to the module loader: a single ProgramModule, built on first use,
 * holds the module's file name, entry point name and the German message shown when it cannot be
 * loaded. Loading runs starten, which calls the entry point with kUmgebung, the program's number
 * formatting and colour conversion, and the pointer it returns is taken as the DiagrammFabrik.
 */
#include "formulare/seiten/Diagramme.h"

#include <QLabel>

#include "base/GermanFormat.h"
#include "base/ProgramModule.h"
#include "ui/Colors.h"

namespace fleet {

namespace {

QColor programmFarbe(std::int32_t wert)
{
    return ui::toQColor(wert);
}

const DiagrammUmgebung kUmgebung{&base::de::formatFixed, &programmFarbe};

base::ProgramModule &modul()
{
    // A function-local static, so setPath, useLinked, load and loaded all act on the same module.
    static base::ProgramModule m(kDiagrammModul, kDiagrammEintrag,
                                 "Die Diagrammfunktion ist nicht verfügbar: %1 konnte nicht geladen werden.");
    return m;
}

const void *starten(QFunctionPointer eintrag)
{
    return reinterpret_cast<DiagrammEintrag>(eintrag)(&kUmgebung);
}

} // namespace

const DiagrammFabrik *Diagramme()
{
    return static_cast<const DiagrammFabrik *>(modul().load(&starten));
}

const DiagrammFabrik *DiagrammeGeladen()
{
    return static_cast<const DiagrammFabrik *>(modul().loaded());
}

QString DiagrammeFehlen()
{
    return modul().missing();
}

QWidget *DiagrammFehltHinweis(QWidget *eltern)
{
    auto *hinweis = new QLabel(DiagrammeFehlen(), eltern);
    hinweis->setAlignment(Qt::AlignCenter);
    hinweis->setWordWrap(true);
    return hinweis;
}

void DiagrammeVerwenden(DiagrammEintrag eintrag)
{
    modul().useLinked(reinterpret_cast<QFunctionPointer>(eintrag));
    // Loads at once, so a later DiagrammeGeladen finds the charts without making any.
    Diagramme();
}

void DiagrammModulPfadSetzen(const QString &datei)
{
    modul().setPath(datei);
}

} // namespace fleet
