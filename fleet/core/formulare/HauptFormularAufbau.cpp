// The components and layout of the main window.
#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "daten/DataModule1.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptMenue.h"
#include "formulare/seiten/Bausteine.h"
#include "ui/Connect.h"
#include "ui/DBEdit.h"
#include "ui/Label.h"
#include "ui/PageControl.h"

namespace fleet {

using namespace seiten;

// Builds the window from top to bottom: menu bar, the header (navigator place and vehicle line),
// the page control with its ten tabs, then the status line. The order matters: menueAufbauen adds
// to MainMenu, so the bar must exist first, and seitenAufbauen uses PageCtrlMain and every Tab
// pointer, so all tabs must be added before it runs.
void THauptFormular::aufbauen()
{
    setWindowTitle(QStringLiteral("KARVEN Fuhrpark"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(900, 740);
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(4, 0, 4, 4);
    haupt->setSpacing(4);

    MainMenu = ui::make<QMenuBar>(this, "MainMenu");
    // setMenuBar puts the bar above every other item of the layout and outside its margins, so it
    // runs the full width of the window.
    haupt->setMenuBar(MainMenu);
    menueAufbauen();

    haupt->addWidget(kopfzeileAufbauen());

    PageCtrlMain = ui::make<ui::PageControl>(this, "PageCtrlMain");
    // The window is given its size, so the hidden pages need not be laid
    // out before the first one shows.
    PageCtrlMain->setSizedByActivePage(true);
    // Tabs appear in the order they are added; the Tab members are what seiteMachen, seite() and
    // the page accessors in the header use to find a page.
    TabStammDaten = PageCtrlMain->addPage(QStringLiteral("TabStammDaten"), QStringLiteral("Stammdaten"));
    TabMemo = PageCtrlMain->addPage(QStringLiteral("TabMemo"), QStringLiteral("Memo/Dok./Bild"));
    TabTouren = PageCtrlMain->addPage(QStringLiteral("TabTouren"), QStringLiteral("Touren"));
    TabKosten = PageCtrlMain->addPage(QStringLiteral("TabKosten"), QStringLiteral(" Var. Kosten"));
    TabMonatsAuswertung =
        PageCtrlMain->addPage(QStringLiteral("TabMonatsAuswertung"), QStringLiteral("Monatsauswertg."));
    TabMonatsuebersicht =
        PageCtrlMain->addPage(QStringLiteral("TabMonatsuebersicht"), QStringLiteral("Monatsübersicht"));
    TabReifen = PageCtrlMain->addPage(QStringLiteral("TabReifen"), QStringLiteral("Reifen"));
    TabHistorie = PageCtrlMain->addPage(QStringLiteral("TabHistorie"), QStringLiteral("Historie"));
    TabSchadensmanagement =
        PageCtrlMain->addPage(QStringLiteral("TabSchadensmanagement"), QStringLiteral("Schadensmanag."));
    TabDispo = PageCtrlMain->addPage(QStringLiteral("TabDispo"), QStringLiteral("Disposition"));
    // Stretch 1 gives the page control all extra height, so the header and status line keep their
    // natural height when the window grows.
    haupt->addWidget(PageCtrlMain, 1);

    // Connects on-demand page making and makes the master-data page; needs PageCtrlMain and all
    // Tab pointers set above.
    seitenAufbauen();

    // Status line: record position, messages, filter, edit switch, memo, end.
    auto *status = new QHBoxLayout;
    status->setSpacing(4);
    // Each status field is a sunken, centred panel with a minimum width; the callers below change
    // alignment or width where a field differs.
    const auto feld = [this](const char *name, int breite) {
        auto *l = ui::make<ui::Label>(this, name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(breite);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    TPanelStatus = feld("TPanelStatus", 90);
    TPanelMessage = feld("TPanelMessage", 200);
    TPanelMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TPanelFilter = feld("TPanelFilter", 120);
    TPanelFilter->setToolTip(QStringLiteral("Filter ein/aus"));
    TPanelFilter->setStyleSheet(QStringLiteral("color: red;"));
    // Must follow the creation of TPanelFilter, since it installs the click filter on that label.
    filterPanelVerbinden();
    TPaGlobalEdit = feld("TPaGlobalEdit", 70);
    TPanMemoLED = feld("TPanMemoLED", 16);
    // With the minimum of 16 from feld, this pins the memo indicator to exactly 16 pixels.
    TPanMemoLED->setMaximumWidth(16);
    TBitBtnEnde = ui::make<QPushButton>(this, "TBitBtnEnde", QStringLiteral("&Ende"));
    status->addWidget(TPanelStatus);
    // Only the message field stretches; the others keep their minimum widths.
    status->addWidget(TPanelMessage, 1);
    status->addWidget(TPanelFilter);
    status->addWidget(TPaGlobalEdit);
    status->addWidget(TPanMemoLED);
    status->addWidget(TBitBtnEnde);
    haupt->addLayout(status);
}

void THauptFormular::menueAufbauen()
{
    // Every command starts in the disabled group; FormCreate releases those
    // that can run into the enabled one. An action's own enabled value (set by
    // the settings or the read-only switch) is never overwritten by the
    // groups: Qt keeps it and applies it when the action enters an enabled
    // group, so whatever was decided while it was locked holds once released.
    gesperrt_ = new QActionGroup(this);
    gesperrt_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    gesperrt_->setEnabled(false);
    freigegeben_ = new QActionGroup(this);
    freigegeben_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    // Menus by path: a top-level menu is created the first time its path is seen, so menus appear
    // in the order of their first command in the list.
    QMap<QString, QMenu *> menues;
    const auto menue = [&](const QString &pfad) {
        QMenu *&m = menues[pfad];
        if (!m)
            m = MainMenu->addMenu(pfad);
        return m;
    };
    for (const Menuebefehl &b : HauptMenueBefehle()) {
        // Only commands cope with an empty menu path (they go straight onto the bar); separators
        // and submenus dereference the menu, so each needs a non-empty path.
        QMenu *in = b.menue.isEmpty() ? nullptr : menue(b.menue);
        switch (b.art) {
        case Menuebefehl::Trenner:
            in->addSeparator();
            break;
        case Menuebefehl::Untermenue: {
            QMenu *unter = in->addMenu(b.text);
            unter->setObjectName(b.name);
            unter->menuAction()->setObjectName(b.name);
            // Registered under "parent/name" so that later entries whose menu path is that string
            // land in this submenu; an entry naming that path before the submenu's own entry would
            // instead create a top-level menu with the path as title.
            menues[b.menue + QLatin1Char('/') + b.name] = unter;
            break;
        }
        case Menuebefehl::Befehl: {
            auto *aktion = new QAction(b.text, this);
            aktion->setObjectName(b.name);
            // Every command starts locked in the disabled group; FormCreate moves the runnable
            // ones to freigegeben_.
            aktion->setActionGroup(gesperrt_);
            if (in)
                in->addAction(aktion);
            else
                MainMenu->addAction(aktion);
            // ausfuehren is a pointer to a member of this class; an entry without one yields an
            // action that does nothing when triggered.
            if (const auto ausfuehren = b.ausfuehren)
                ui::on(aktion, &QAction::triggered, this, [this, ausfuehren] { (this->*ausfuehren)(); });
            break;
        }
        }
    }
    // Looked up by object name after all actions exist; a name missing from the list leaves the
    // member null.
    Mandanten1 = findChild<QAction *>(QStringLiteral("Mandanten1"));
    Copyright1 = findChild<QAction *>(QStringLiteral("Copyright1"));
    Beenden1 = findChild<QAction *>(QStringLiteral("Beenden1"));
    ErsteSchritte1 = findChild<QAction *>(QStringLiteral("ErsteSchritte1"));
    // The edit menu's items follow the focused control when it opens.
    if (QMenu *bearbeiten = menues.value(QStringLiteral("&Bearbeiten")))
        ui::on(bearbeiten, &QMenu::aboutToShow, this, [this] { BearbeitenMenueAktualisieren(); });
}

QWidget *THauptFormular::kopfzeileAufbauen()
{
    // Every header field is bound to the main data source, so the line always shows the current
    // vehicle.
    dbe::TDataSource &main = DataModule1->TDataSrcMain;
    auto *oben = new QWidget(this);
    auto *zeilen = new QVBoxLayout(oben);
    zeilen->setContentsMargins(0, 0, 0, 0);
    zeilen->setSpacing(2);

    // The navigator bar's place, above the header line.
    PanNavigator = ui::make<QWidget>(oben, "PanNavigator");
    auto *navi = new QHBoxLayout(PanNavigator);
    navi->setContentsMargins(0, 0, 0, 0);
    auto *naviZeile = new QHBoxLayout;
    naviZeile->addWidget(PanNavigator);
    // The stretch keeps the navigator place at its natural width on the left instead of spreading
    // it across the row.
    naviZeile->addStretch(1);
    zeilen->addLayout(naviZeile);

    PanKopfzeile = ui::make<QFrame>(oben, "PanKopfzeile");
    // PanKopfzeile is declared as a plain widget but is created as a QFrame, so the cast reaches
    // the frame setters.
    static_cast<QFrame *>(PanKopfzeile)->setFrameShape(QFrame::StyledPanel);
    PanKopfzeile->setAutoFillBackground(true);
    auto *zeile = new QHBoxLayout(PanKopfzeile);
    zeile->setContentsMargins(6, 3, 6, 3);
    const auto kopf = [&](const char *name, const char *feld, int breite) {
        ui::DBEdit *e = edit(PanKopfzeile, QString::fromLatin1(name), main, QString::fromLatin1(feld));
        e->setDataReadOnly(true);
        // No focus, so tabbing skips the header and the edit-menu commands never act on these
        // read-only fields.
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(breite);
        return e;
    };
    const auto beschriftung = [&](const char *name, const QString &text) {
        QLabel *l = label(PanKopfzeile, QString::fromLatin1(name), text);
        l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        return l;
    };
    DBEditKopfzeileKfznr = kopf("DBEditKopfzeileKfznr", "KfzNr", 70);
    DBEditKopfzeileInfo = kopf("DBEditKopfzeileInfo", "Info", 80);
    DBEditKopfzeileGruppe = kopf("DBEditKopfzeileGruppe", "Gruppe", 60);
    DBEditKopfzeileStandort = kopf("DBEditKopfzeileStandort", "Kostenstelle", 60);
    DBEditKopfzeileKm = kopf("DBEditKopfzeileKm", "KfzKmStand", 55);
    // Only these two labels are kept as members; the other header labels are reachable by object
    // name only.
    LblKopfzeileGruppe = beschriftung("LblKopfzeileGruppe", QStringLiteral("Gruppe:"));
    LblKopfzeileKostenstelle =
        beschriftung("LblKopfzeileKostenstelle", QStringLiteral("Kostenstelle/Standort:"));
    zeile->addWidget(beschriftung("LblKopfzeileKfznr", QStringLiteral("Kennzeichen:")));
    // The stretch factors 2, 3, 2, 2 and 1 share any extra width among the fields; the labels are
    // fixed width.
    zeile->addWidget(DBEditKopfzeileKfznr, 2);
    zeile->addWidget(beschriftung("LblKopfzeileInfo", QStringLiteral("Info:")));
    zeile->addWidget(DBEditKopfzeileInfo, 3);
    zeile->addWidget(LblKopfzeileGruppe);
    zeile->addWidget(DBEditKopfzeileGruppe, 2);
    zeile->addWidget(LblKopfzeileKostenstelle);
    zeile->addWidget(DBEditKopfzeileStandort, 2);
    zeile->addWidget(beschriftung("LblKopfzeileKm", QStringLiteral("Km.Stand:")));
    zeile->addWidget(DBEditKopfzeileKm, 1);
    zeilen->addWidget(PanKopfzeile);
    return oben;
}

void THauptFormular::seitenAufbauen()
{
    // The other pages are made when first shown or asked for.
    ui::on(PageCtrlMain, &ui::PageControl::pageAboutToShow, this, [this](ui::TabSheet *tab) {
        if (tab)
            seiteMachen(tab);
    });
    seiteMachen(TabStammDaten);
    // The static switch set by SeitenSofortMachen makes every remaining page now instead of on
    // demand.
    if (seitenSofort_)
        AlleTeileMachen();
}

} // namespace fleet
