#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "regeln/MonatsuebersichtReihen.h"

namespace fleet {

// The charts live in a module of their own (libkarvenfp_diagramme.so beside
// the program), loaded the first time a chart is made: the chart library and
// the graphics libraries it brings are not loaded at every start. The program
// sees the charts through the interfaces below; the module keeps none of the
// program's state and takes what it needs of the program from DiagrammUmgebung.

// A chart the module made.
class Diagramm {
public:
    virtual ~Diagramm() = default;
    // The chart's widget, to lay out, show and hide.
    virtual QWidget *ansicht() = 0;
    // A series by its object name (the settings and reports address them so).
    virtual QObject *reihe(const QString &objectName) const = 0;
    // The chart drawn at a fixed size, whether or not it is shown or laid out:
    // into an SVG file (the pictures the reports read; false when it could not
    // be written), or into a bitmap.
    virtual bool bildSchreiben(const QString &datei, QSize groesse) = 0;
    virtual QImage bitmap(QSize groesse) = 0;
};

// The monthly cost development of the saved months (see MonatsuebersichtGrafik).
class MonatsDiagramm : public Diagramm {
public:
    // The size the chart is printed and pictured at, whether shown or not.
    static QSize bildGroesse() { return {1000, 500}; }

    virtual void fuellen(const std::vector<MonatsuebersichtPunkt> &punkte) = 0;
    // A series on or off (its legend entry goes with it); all of them on.
    virtual void ReiheUmschalten(QObject *reihe) = 0;
    virtual void AlleZeigen() = 0;
};

// One slice of a pie: its value, colour and the mark the legend (and, where
// wide enough, the slice) carries.
struct TortenTeil {
    QString Name;
    double Wert = 0;
    QColor Farbe;
    QString Marke;
    bool MarkeAmStueck = false;
};

// A pie of one series ("Series10"), slices in the given order.
class TortenDiagramm : public Diagramm {
public:
    virtual void setTeile(const std::vector<TortenTeil> &teile) = 0;
};

// A bar chart of one value per named item (see TBalkenDiagramm).
class BalkenDiagramm : public Diagramm {
public:
    virtual void setDaten(const QStringList &namen, const QList<double> &werte) = 0;
    virtual void setTitel(const QString &titel) = 0;
    virtual void zoomZuruecksetzen() = 0;
    // Writes the chart as shown as an SVG picture; false when it cannot be written.
    virtual bool bildSpeichern(const QString &datei) = 0;
    // Called on a double click; the module calls it as it is, the program
    // guards its handlers itself.
    virtual void beimDoppelklick(std::function<void()> handler) = 0;
};

// What the module takes from the program, so that it carries no copy of the
// program's helpers.
struct DiagrammUmgebung {
    // A number with a fixed count of decimals, as German text ("1.234,5").
    QString (*festkomma)(double wert, int stellen);
    // A colour of the program's colour values.
    QColor (*farbe)(std::int32_t wert);
};

// The module's charts; made with the given parent.
class DiagrammFabrik {
public:
    virtual ~DiagrammFabrik() = default;
    virtual MonatsDiagramm *monatsuebersicht(QWidget *eltern) const = 0;
    virtual TortenDiagramm *torte(QWidget *eltern, const QString &titel) const = 0;
    virtual BalkenDiagramm *balken(QWidget *eltern) const = 0;
    // A series by object name inside a chart widget the module made; null for
    // any other widget.
    virtual QObject *reiheIn(QWidget *ansicht, const QString &objectName) const = 0;
};

// The module's one entry point. Its name carries the version of the
// interfaces above: a module built against other ones is not found.
using DiagrammEintrag = const DiagrammFabrik *(*)(const DiagrammUmgebung *umgebung);
inline constexpr const char *kDiagrammEintrag = "karvenfp_diagramme_v1";
inline constexpr const char *kDiagrammModul = "libkarvenfp_diagramme.so";

// The charts, the module loaded on the first call (beside the program's
// executable); null when it is missing or cannot be loaded.
const DiagrammFabrik *Diagramme();
// The charts if the module is loaded already; never loads it.
const DiagrammFabrik *DiagrammeGeladen();
// Why the charts are missing, in German, for the place a chart would be.
QString DiagrammeFehlen();
// A label with that message, where a chart would be.
QWidget *DiagrammFehltHinweis(QWidget *eltern);
// A chart made by `machen` from the module into `diagramm`, or (null in
// `diagramm`) the label saying why there is none; the widget to lay out,
// named `name`.
template <class D, class Machen>
QWidget *DiagrammMachen(QWidget *eltern, const QString &name, D *&diagramm, Machen machen)
{
    const DiagrammFabrik *fabrik = Diagramme();
    diagramm = fabrik ? machen(*fabrik) : nullptr;
    QWidget *ansicht = diagramm ? diagramm->ansicht() : DiagrammFehltHinweis(eltern);
    ansicht->setObjectName(name);
    return ansicht;
}
// The module's code linked into the binary itself (the tests): its entry
// point is used instead of the file, and called at once.
void DiagrammeVerwenden(DiagrammEintrag eintrag);
// Where the module is looked for (tests point it elsewhere; empty: beside
// the executable). Forgets a module already looked for.
void DiagrammModulPfadSetzen(const QString &datei);

} // namespace fleet
