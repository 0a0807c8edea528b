#include "formulare/seiten/Diagramme.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>

#include "base/GermanFormat.h"
#include "ui/Colors.h"

namespace fleet {

namespace {

QColor programmFarbe(std::int32_t wert)
{
    return ui::toQColor(wert);
}

const DiagrammUmgebung kUmgebung{&base::de::formatFixed, &programmFarbe};

struct Stand {
    bool versucht = false;
    const DiagrammFabrik *fabrik = nullptr;
    DiagrammEintrag direkt = nullptr;
    QString datei; // empty: beside the executable
    QString fehler;
};

Stand &stand()
{
    static Stand s;
    return s;
}

// The module is looked for again at the next chart; one loaded stays loaded.
void vergessen(Stand &s)
{
    s.versucht = false;
    s.fabrik = nullptr;
    s.fehler.clear();
}

QString moduldatei()
{
    const Stand &s = stand();
    if (!s.datei.isEmpty())
        return s.datei;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kDiagrammModul));
}

} // namespace

const DiagrammFabrik *Diagramme()
{
    Stand &s = stand();
    if (s.versucht)
        return s.fabrik;
    s.versucht = true;
    if (s.direkt) {
        s.fabrik = s.direkt(&kUmgebung);
        return s.fabrik;
    }
    const QString datei = moduldatei();
    // Never unloaded: the charts made live as long as the program.
    QLibrary modul(datei);
    if (auto eintrag = reinterpret_cast<DiagrammEintrag>(modul.resolve(kDiagrammEintrag)))
        s.fabrik = eintrag(&kUmgebung);
    if (!s.fabrik) {
        s.fehler = QStringLiteral("Die Diagrammfunktion ist nicht verfügbar: %1 konnte nicht geladen werden.")
                       .arg(QDir::toNativeSeparators(datei));
        qWarning("%s (%s)", qUtf8Printable(s.fehler), qUtf8Printable(modul.errorString()));
    }
    return s.fabrik;
}

const DiagrammFabrik *DiagrammeGeladen()
{
    return stand().fabrik;
}

QString DiagrammeFehlen()
{
    return stand().fehler;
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
    Stand &s = stand();
    s.direkt = eintrag;
    vergessen(s);
    Diagramme();
}

void DiagrammModulPfadSetzen(const QString &datei)
{
    Stand &s = stand();
    s.direkt = nullptr;
    s.datei = datei;
    vergessen(s);
}

} // namespace fleet
