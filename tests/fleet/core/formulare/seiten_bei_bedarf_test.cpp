// The main window makes its pages when they are first shown or asked for. A
// page made late must be in the state it would have had if made with the
// window: every property of every component of every page is compared with a
// window that made all pages at once, after the same start and the same steps.
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QMetaProperty>
#include <QPalette>
#include <QPieSeries>
#include <QPixmap>
#include <QScrollBar>
#include <QSizePolicy>
#include <QTest>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Table.h"
#include "formulare/EinstellungenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptNavigation.h"
#include "formulare/seiten/MonatsauswertungSeite.h"
#include "formulare/seiten/MonatsuebersichtSeite.h"
#include "kern_umgebung.h"
#include "navigation/leiste/NavigateBtn.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"

using fleet::THauptFormular;

namespace {

using kerntest::Werte;

QString text(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QPalette: {
        const auto p = v.value<QPalette>();
        QStringList farben{QString::number(p.resolveMask(), 16)};
        for (const auto rolle : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                 QPalette::Button, QPalette::ButtonText, QPalette::Highlight})
            farben << p.color(rolle).name(QColor::HexArgb);
        return farben.join(',');
    }
    case QMetaType::QFont:
        return v.value<QFont>().toString();
    case QMetaType::QColor:
        return v.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QIcon:
        return v.value<QIcon>().isNull() ? QStringLiteral("-") : QStringLiteral("Symbol");
    case QMetaType::QPixmap: {
        const auto p = v.value<QPixmap>();
        return QStringLiteral("%1x%2").arg(p.width()).arg(p.height());
    }
    case QMetaType::QSizePolicy: {
        const auto p = v.value<QSizePolicy>();
        return QStringLiteral("%1/%2").arg(int(p.horizontalPolicy())).arg(int(p.verticalPolicy()));
    }
    case QMetaType::QCursor:
        return QString::number(int(v.value<QCursor>().shape()));
    case QMetaType::QLocale:
        return v.value<QLocale>().name();
    default:
        return v.canConvert<QString>() ? v.toString() : QString::fromLatin1(v.typeName());
    }
}

// Properties that follow the layout, the window system or a scene's index,
// not the state the program gives a component: a page not shown has not been
// laid out either way (a hidden table view keeps its header from painting
// until it is laid out).
bool ohneBelang(const char *name)
{
    static const QSet<QByteArray> namen{"geometry",
                                        "frameGeometry",
                                        "normalGeometry",
                                        "pos",
                                        "size",
                                        "frameSize",
                                        "rect",
                                        "childrenRect",
                                        "childrenRegion",
                                        "sizeHint",
                                        "minimumSizeHint",
                                        "x",
                                        "y",
                                        "width",
                                        "height",
                                        "visible",
                                        "isActiveWindow",
                                        "focus",
                                        "bspTreeDepth",
                                        "updatesEnabled"};
    return namen.contains(QByteArray(name));
}

void zeilenVon(QObject *o, const QString &pfad, QWidget *seite, QStringList &zeilen)
{
    const QMetaObject *m = o->metaObject();
    for (int i = 0; i < m->propertyCount(); ++i) {
        const QMetaProperty p = m->property(i);
        if (!p.isReadable() || ohneBelang(p.name()))
            continue;
        zeilen << pfad + QLatin1Char('.') + QLatin1String(p.name()) + QLatin1Char('=') + text(p.read(o));
    }
    if (auto *w = qobject_cast<QWidget *>(o))
        zeilen << pfad + QStringLiteral(".sichtbar=") + QString::number(w->isVisibleTo(seite));
    if (auto *liste = qobject_cast<QAbstractItemView *>(o); liste && liste->model()) {
        zeilen << pfad + QStringLiteral(".zeilen=%1 spalten=%2 aktuell=%3/%4")
                             .arg(liste->model()->rowCount())
                             .arg(liste->model()->columnCount())
                             .arg(liste->currentIndex().row())
                             .arg(liste->currentIndex().column());
    }
    if (auto *kopf = qobject_cast<QHeaderView *>(o)) {
        QStringList spalten;
        for (int i = 0; i < kopf->count(); ++i)
            spalten << QString::number(kopf->logicalIndex(i)) + (kopf->isSectionHidden(i) ? "-" : "+");
        zeilen << pfad + QStringLiteral(".spalten=") + spalten.join(',');
    }
    if (auto *ansicht = qobject_cast<QChartView *>(o); ansicht && ansicht->chart())
        for (QObject *serie : ansicht->chart()->findChildren<QObject *>())
            if (!serie->objectName().isEmpty())
                zeilen << pfad + QStringLiteral(".serie ") + serie->objectName() +
                              QStringLiteral(" sichtbar=") + serie->property("visible").toString();
}

// An object by its name; one without by its class and place among the
// siblings of its class.
QString name(const QObject *o)
{
    if (!o->objectName().isEmpty())
        return o->objectName();
    int stelle = 0;
    for (const QObject *geschwister : o->parent()->children()) {
        if (geschwister == o)
            break;
        stelle += geschwister->metaObject() == o->metaObject();
    }
    return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + QString::number(stelle);
}

// Every property of every component of every page, one line each, sorted (Qt
// makes some parts of its controls when first needed, in either order).
QStringList zustand(THauptFormular &fenster)
{
    QStringList zeilen;
    for (int i = 0; i < fenster.PageCtrlMain->pageCount(); ++i) {
        ui::TabSheet *tab = fenster.PageCtrlMain->page(i);
        const QList<QObject *> teile = tab->findChildren<QObject *>();
        // As they will be shown: style sheets and the style are applied then.
        for (QObject *o : teile)
            if (auto *w = qobject_cast<QWidget *>(o))
                w->ensurePolished();
        QHash<QObject *, QString> pfade{{tab, tab->objectName()}};
        for (QObject *o : teile) {
            const QString pfad = pfade.value(o->parent()) + QLatin1Char('/') + name(o);
            pfade.insert(o, pfad);
            // A scroll bar's range follows the size of what it scrolls.
            if (!qobject_cast<QScrollBar *>(o) && !o->objectName().startsWith("qt_scrollarea_"))
                zeilenVon(o, pfad, tab, zeilen);
        }
    }
    zeilen.sort();
    return zeilen;
}

} // namespace

class SeitenBeiBedarfTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kerntest::Umgebung> umgebung;
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;
    std::unique_ptr<fleet::TEinstellungenFormular> einstellungen;

    void zeile(const char *tabelle, const QStringList &felder, const QVariantList &werte)
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, tabelle, felder, werte);
    }

    // Starts the program's window over the data, shows it, takes the steps,
    // and returns the state of every page (all made by then).
    QStringList zustandNach(bool sofort, const std::function<void()> &schritte)
    {
        THauptFormular::SeitenSofortMachen(sofort);
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        einstellungen = std::make_unique<fleet::TEinstellungenFormular>();
        THauptFormular::SeitenSofortMachen(false);
        // Made with the window, the overview took its columns before the
        // settings had set the tours mode (no revenue column in that mode);
        // made later, it takes them after. The reference is taken as mended.
        if (sofort)
            fenster->Monatsuebersicht().RadioGrpMonatsuebersichtTabelleClick();
        fenster->show();
        if (!QTest::qWaitForWindowExposed(fenster.get()))
            return {QStringLiteral("nicht gezeigt")};
        schritte();
        QCoreApplication::processEvents();
        if (!sofort)
            fenster->AlleTeileMachen();
        QStringList z = zustand(*fenster);
        einstellungen.reset();
        fleet::EinstellungenFormular = nullptr;
        fenster.reset();
        dm.reset();
        fleet::DataModule1 = nullptr;
        return z;
    }

private slots:
    void init()
    {
        umgebung = std::make_unique<kerntest::Umgebung>();
        zeile("KfzStamm.db", {"KfzNr", "Info", "KfzKmStand"}, {"HH-AB 1", "Kühlwagen", 52000.5});
        zeile("KfzStamm.db", {"KfzNr", "Info"}, {"HH-CD 2", "Pritsche"});
        zeile("KfzTour.db", {"KfzNr", "Datum", "Tour", "AbfahrtKm", "AnkunftKm", "GefahrenKm", "Ertrag"},
              {"HH-AB 1", 45400.0, "Lübeck", 52000, 52310, 310, 1480.75});
        zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer"}, {"HH-AB 1", 45410.0, "R-1"});
        zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer"}, {"HH-CD 2", 45420.0, "R-2"});
        zeile("KfzDispo.DB", {"Kfznr", "DatumVon", "DatumBis"}, {"HH-AB 1", 45430.0, 45431.0});
        zeile("KfzHisto.db", {"KfzNr", "Datum", "Info"}, {"HH-CD 2", 45000.0, "Ölwechsel"});
        fleet::NurLesen = false;
        fleet::TourenModus = false;
        fleet::LeseModus = false;
    }
    void cleanup()
    {
        THauptFormular::SeitenSofortMachen(false);
        umgebung.reset();
    }

    void pagesMadeLateLookAsPagesMadeWithTheWindow_data()
    {
        QTest::addColumn<Werte>("allgemein");
        QTest::addColumn<Werte>("arbeitsplatz");
        QTest::addColumn<QString>("schritt");
        QTest::newRow("Start") << Werte{} << Werte{} << "";
        QTest::newRow("Ändern eingeschaltet") << Werte{} << Werte{} << "ändern";
        QTest::newRow("nächstes Fahrzeug") << Werte{} << Werte{} << "weiter";
        QTest::newRow("Kosten, Einzelkosten, nur lesen")
            << Werte{{"Textfeld1", "Kosten"},
                     {"Textfeld2", "Einzelkosten"},
                     {"AnzahlSichtbFreifelder", 3},
                     {"LeasingfelderSichtbar", false}}
            << Werte{{"Rights", "L"}, {"HistorieZeigen", false}} << "";
        QTest::newRow("Touren, Ändern, Dispo auf alle Fahrzeuge")
            << Werte{{"Textfeld1", "Touren"}} << Werte{} << "ändern, alle";
    }
    void pagesMadeLateLookAsPagesMadeWithTheWindow()
    {
        QFETCH(Werte, allgemein);
        QFETCH(Werte, arbeitsplatz);
        QFETCH(QString, schritt);
        if (!allgemein.isEmpty())
            kerntest::satzSetzen(umgebung->session(), fleet::kAliasFuhrpkMand, "Kfzsyste.DB", allgemein);
        if (!arbeitsplatz.isEmpty())
            kerntest::satzSetzen(umgebung->session(), fleet::kAliasFuhrparkPriv, "Kfzsyspr.DB", arbeitsplatz);
        kerntest::MeldungsRekorder meldungen;
        const auto schritte = [&] {
            if (schritt.contains("ändern"))
                fenster->Navigation().ClickNavButton(nav::nbGlobalEdit);
            if (schritt.contains("weiter"))
                dm->TTblMain.Next();
            if (schritt.contains("alle"))
                fenster->DispoFahrzeugAuswahlSetzen(1);
        };
        const QStringList mitDemFenster = zustandNach(true, schritte);
        const QStringList spaeter = zustandNach(false, schritte);
        QVERIFY(mitDemFenster.size() > 1000);
        QStringList abweichend;
        for (qsizetype i = 0; i < std::max(mitDemFenster.size(), spaeter.size()) && abweichend.size() < 20;
             ++i) {
            const QString a = mitDemFenster.value(i), b = spaeter.value(i);
            if (a != b)
                abweichend << QStringLiteral("  mit dem Fenster: %1\n  später:          %2").arg(a, b);
        }
        QVERIFY2(abweichend.isEmpty(), qPrintable(QLatin1Char('\n') + abweichend.join('\n')));
    }

    // A chart's series is a component of the window by its name once the
    // page with the chart is made, and not before.
    void aChartsSeriesIsFoundOnceItsPageIsMade()
    {
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        QCOMPARE(fenster->GemachteKomponente(QStringLiteral("Series10")), nullptr);
        QVERIFY(fenster->AlleTeileMachen());
        QObject *serie = fenster->GemachteKomponente(QStringLiteral("Series10"));
        QVERIFY(serie);
        QCOMPARE(serie, fenster->Monatsauswertung().Series10);
        fenster.reset();
        dm.reset();
        fleet::DataModule1 = nullptr;
    }
};

QTEST_MAIN(SeitenBeiBedarfTest)
#include "seiten_bei_bedarf_test.moc"
