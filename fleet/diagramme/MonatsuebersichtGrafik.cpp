/*
 * Builds the monthly cost chart from the kReihen table: the constructor makes the thirteen series
 * and three axes and keeps them in reihen_, links_, unten_ and oben_ without adding them to the
 * chart. einhaengen adds them once, on the first show or the first fuellen, whichever comes first.
 * fuellen then writes one point per month at x = 0, 1, 2 …, gives both category axes one label per
 * point and fits the value axis. Clicks on a series or legend entry toggle it, and a double click
 * shows all.
 */
#include "MonatsuebersichtGrafik.h"

#include <algorithm>

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMouseEvent>
#include <QValueAxis>

#include "GanzzahlAchse.h"
#include "Umgebung.h"
#include "ui/Colors.h"

namespace fleet {

namespace {

// One row of the series table: the name shown in the legend, the object name the settings look
// series up by, area or line, a colour put through umgebung().farbe, which category axis it joins,
// and whether it is visible from the start.
struct Reihenart {
    const char *titel;
    const char *objektName;
    bool flaeche;
    ui::TColor farbe;
    bool oben;  // on the top (month) axis
    bool aktiv; // at design time
};

constexpr ui::TColor kSonstige2Farbe = 4194432; // RGB(0x80, 0x00, 0x40)

// The order is binding: row i becomes reihen_[i], is filled from Werte[i] of each point in
// fuellen, and ReihePflege indexes into it.
const Reihenart kReihen[kMonatsuebersichtReihen] = {
    {"Ertrag", "Series14", true, ui::color::White, false, false},
    {"Mittelwert", "Series5", true, ui::color::White, false, false},
    {"Gesamt", "Series1", true, ui::color::Red, true, true},
    {"Verbrauch", "Series2", false, ui::color::Blue, true, true},
    {"Reparatur", "Series3", false, ui::color::Navy, false, true},
    {"Wartung", "Series4", false, ui::color::Green, false, true},
    {"Untersuchung", "Series6", false, ui::color::Gray, false, true},
    {"Reifen", "Series7", false, ui::color::Yellow, false, true},
    {"Pflege", "Series8", false, ui::color::Teal, false, true},
    {"Sonstige", "Series9", false, ui::color::Fuchsia, true, true},
    {"Sonstige2", "Series11", false, kSonstige2Farbe, false, true},
    {"Sonstige3", "Series12", false, ui::color::Purple, false, true},
    {"Sonstige4", "Series13", false, ui::color::Black, false, true},
};

// The line holding an entry's points: the upper edge of an area, the series itself for a line, and
// null for any other series kind.
QLineSeries *linie(QAbstractSeries *reihe)
{
    if (auto *f = qobject_cast<QAreaSeries *>(reihe))
        return f->upperSeries();
    return qobject_cast<QLineSeries *>(reihe);
}

} // namespace

MonatsuebersichtGrafik::MonatsuebersichtGrafik(QWidget *parent) : DiagrammAnsicht(parent)
{
    setObjectName(QStringLiteral("DBChartMonatsuebersicht"));
    setRenderHint(QPainter::Antialiasing);
    setToolTip(QStringLiteral(
        "Kostenart entfernen - Klick auf entsprechende Datenreihe, alle Kosten - Doppelklick auf Legende "));
    setRubberBand(QChartView::NoRubberBand);
    auto *c = new QChart;
    c->setTitle(QStringLiteral("Monatliche Kostenentwicklung"));
    c->legend()->setAlignment(Qt::AlignRight);
    c->setMargins(QMargins(4, 4, 4, 4));
    // Thousands separated, as "#,##0.##" in German.
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::German, QLocale::Germany));
    setChart(c);

    // Parented to the chart so they live with it, but shown only once einhaengen adds them.
    links_ = new QValueAxis(c);
    links_->setTitleText(QStringLiteral("Kosten/Monat"));
    links_->setLabelFormat(QStringLiteral("%.0f"));
    unten_ = new QCategoryAxis(c);
    unten_->setTitleText(QStringLiteral("Jahr"));
    oben_ = new QCategoryAxis(c);
    oben_->setTitleText(QStringLiteral("Monat"));
    for (QCategoryAxis *a : {unten_, oben_}) {
        a->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        a->setGridLineVisible(false);
    }
    for (int i = 0; i < kMonatsuebersichtReihen; ++i) {
        const Reihenart &art = kReihen[i];
        const QColor farbe = umgebung().farbe(art.farbe);
        QAbstractSeries *reihe = nullptr;
        if (art.flaeche) {
            auto *oberkante = new QLineSeries(c);
            auto *flaeche = new QAreaSeries(oberkante); // no lower series: the zero line
            flaeche->setColor(farbe);
            // White areas get a dark grey edge, so they stay visible on the white background.
            // Other colours get a 30 % darker edge and a fill at alpha 90 of 255, while white
            // areas keep the default brush.
            flaeche->setBorderColor(farbe == Qt::white ? QColor(Qt::darkGray) : farbe.darker(130));
            if (farbe != Qt::white) {
                QColor fuellung = farbe;
                fuellung.setAlpha(90);
                flaeche->setBrush(fuellung);
            }
            connect(flaeche, &QAreaSeries::clicked, this, [this, flaeche] { ReiheUmschalten(flaeche); });
            reihe = flaeche;
        } else {
            auto *l = new QLineSeries(c);
            QPen stift(farbe);
            stift.setWidthF(2);
            l->setPen(stift);
            connect(l, &QLineSeries::clicked, this, [this, l] { ReiheUmschalten(l); });
            reihe = l;
        }
        reihe->setName(QString::fromUtf8(art.titel));
        reihe->setObjectName(QString::fromLatin1(art.objektName));
        // Set before the series is in the chart. Ertrag and Mittelwert start hidden.
        reihe->setVisible(art.aktiv);
        reihen_[i] = reihe;
    }
    // Point marks of "Pflege" as the series table asks.
    if (auto *pflege = qobject_cast<QLineSeries *>(reihen_[ReihePflege]))
        pflege->setPointsVisible(true);
}

// The guard makes this run once. Axes are added first, because attaching needs both series and
// axis in the chart, and each series joins before its attach.
void MonatsuebersichtGrafik::einhaengen()
{
    if (eingehaengt_)
        return;
    eingehaengt_ = true;
    QChart *c = chart();
    c->addAxis(links_, Qt::AlignLeft);
    c->addAxis(unten_, Qt::AlignBottom);
    c->addAxis(oben_, Qt::AlignTop);
    for (int i = 0; i < kMonatsuebersichtReihen; ++i) {
        c->addSeries(reihen_[i]);
        reihen_[i]->attachAxis(links_);
        reihen_[i]->attachAxis(kReihen[i].oben ? oben_ : unten_);
    }
    // Legend markers exist only once their series are in the chart, so they are connected here,
    // and only once.
    for (QLegendMarker *m : c->legend()->markers())
        connect(m, &QLegendMarker::clicked, this, [this, m] { ReiheUmschalten(m->series()); });
}

void MonatsuebersichtGrafik::showEvent(QShowEvent *event)
{
    einhaengen();
    QChartView::showEvent(event);
}

QAbstractSeries *MonatsuebersichtGrafik::reihe(const QString &objectName) const
{
    for (QAbstractSeries *r : reihen_)
        if (r->objectName() == objectName)
            return r;
    return nullptr;
}

void MonatsuebersichtGrafik::fuellen(const std::vector<MonatsuebersichtPunkt> &punkte)
{
    einhaengen();
    // Both start at zero, so the value range always includes zero, even when every value is
    // positive.
    double hoch = 0, tief = 0;
    for (int i = 0; i < kMonatsuebersichtReihen; ++i) {
        QList<QPointF> werte;
        werte.reserve(static_cast<qsizetype>(punkte.size()));
        for (std::size_t x = 0; x < punkte.size(); ++x) {
            const double y = punkte[x].Werte[i];
            werte << QPointF(static_cast<double>(x), y);
            hoch = std::max(hoch, y);
            tief = std::min(tief, y);
        }
        // Replaces all points in one step rather than appending them one by one.
        linie(reihen_[i])->replace(werte);
    }
    // Bottom the year, top the month number. Category labels must differ: a
    // repeated one gets invisible trailing blanks.
    for (QCategoryAxis *a : {unten_, oben_})
        for (const QString &l : a->categoriesLabels())
            a->remove(l);
    // Adds a blank until the label is unseen: three points of year 2023 give "2023", "2023 " and
    // "2023  ".
    auto eindeutig = [](QStringList &gesehen, QString text) {
        while (gesehen.contains(text))
            text += QLatin1Char(' ');
        gesehen << text;
        return text;
    };
    QStringList jahre, monate;
    for (std::size_t x = 0; x < punkte.size(); ++x) {
        unten_->append(eindeutig(jahre, punkte[x].AuswJahr), static_cast<double>(x));
        oben_->append(eindeutig(monate, punkte[x].AuswMonatNum), static_cast<double>(x));
    }
    // With zero or one point the axes still span 0..1. Twelve points give 0..11.
    const double rechts = punkte.size() > 1 ? static_cast<double>(punkte.size() - 1) : 1;
    unten_->setRange(0, rechts);
    oben_->setRange(0, rechts);
    // Adds 5 % headroom: values from -20 to 300 give -20..315 before rounding. When every value is
    // zero, the range becomes 0..1.
    links_->setRange(tief, hoch > tief ? hoch * 1.05 : tief + 1);
    GanzzahligTeilen(*links_);
}

void MonatsuebersichtGrafik::ReiheUmschalten(QObject *objekt)
{
    // Anything that is not a series, such as a null from a marker, is ignored.
    auto *reihe = qobject_cast<QAbstractSeries *>(objekt);
    if (!reihe)
        return;
    reihe->setVisible(!reihe->isVisible());
}

void MonatsuebersichtGrafik::AlleZeigen()
{
    for (QAbstractSeries *r : reihen_)
        r->setVisible(true);
}

void MonatsuebersichtGrafik::mouseDoubleClickEvent(QMouseEvent *event)
{
    AlleZeigen();
    event->accept();
}

} // namespace fleet
