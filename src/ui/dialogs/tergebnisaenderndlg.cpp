/*
 * Asks for the winner of a match through a single click on one of three underlined words. The
 * labels send their mouse events through eventFilter, which turns the word into 1, 2 or 0; Waehlen
 * records it and closes the dialog. Init must come before the dialog is shown, since clicks have
 * no effect without a match. FSpiel is only a pointer to the caller's match and is read again on a
 * click or a language change, so the match must outlive that use.
 */
#include "ui/dialogs/tergebnisaenderndlg.h"

#include <QMouseEvent>

#include "engines/ergebniseingabemodell.h"
#include "engines/tdisziplin.h"
#include "engines/tkorunde.h"
#include "model/tdaten.h"
#include "model/tspiel.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui/dialogs/tergebniseingabedlg.h"
#include "ui/dialogs/ui_tergebnisaenderndlg.h"
#include "utility/tdatamoduletranslation.h"

TErgebnisAendernDlg::TErgebnisAendernDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TErgebnisAendernDlg>())
    , FUebersetzer(ErgebnisAendernKontext, FormSprache())
{
    ui->setupUi(this);
    // A window of its own, with its own task-bar entry.
    setWindowFlag(Qt::Window, true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 0));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    for (QLabel* wort : {ui->LblGewinnerTeam1, ui->LblUnentschieden, ui->LblGewinnerTeam2}) {
        QFont schrift = wort->font();
        schrift.setUnderline(true);
        wort->setFont(schrift);
        wort->setCursor(Qt::PointingHandCursor);
        // QLabel has no signal for a plain click, so the dialog watches the labels' mouse events
        // itself.
        wort->installEventFilter(this);
    }
    for (QLabel* name : {ui->LblTeam1, ui->LblTeam2, ui->LblGewinner}) {
        QFont schrift = name->font();
        schrift.setBold(true);
        name->setFont(schrift);
    }
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TErgebnisAendernDlg::SetSprache);
    TexteAnwenden();
}

TErgebnisAendernDlg::~TErgebnisAendernDlg() = default;

QString TErgebnisAendernDlg::Text(const QString& aID) const
{
    return FUebersetzer.GetTextOrDefault(aID);
}

void TErgebnisAendernDlg::Init(const TSpiel& aSpiel)
{
    FSpiel = &aSpiel;
    FAuswahl = TGewinnerAuswahl{};
    // Preset with the present winner, so closing the dialog without a click hands that one back.
    FAuswahl.Gewinner = aSpiel.Gewinner();
    // Both names must be set before TexteAnwenden, which copies one of them into the winner label.
    ui->LblTeam1->setText(ErgebnisTeamname(aSpiel.Team1()));
    ui->LblTeam2->setText(ErgebnisTeamname(aSpiel.Team2()));
    // A knock-out match has no draw.
    ui->LblUnentschieden->setVisible(!aSpiel.IsKOSpiel());
    TexteAnwenden();
}

void TErgebnisAendernDlg::Waehlen(int aGewinner)
{
    if (!FSpiel)
        return;
    FAuswahl.Gewinner = aGewinner;
    // With winner 1 in the match, a click on team 1 closes the dialog with Geaendert false, while
    // a click on team 2 gives true.
    FAuswahl.Geaendert = aGewinner != FSpiel->Gewinner();
    accept();
}

bool TErgebnisAendernDlg::eventFilter(QObject* aObjekt, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::MouseButtonRelease) {
        const auto* maus = static_cast<QMouseEvent*>(aEvent);
        auto* wort = qobject_cast<QLabel*>(aObjekt);
        // Counts only if the left button is released inside the word, so the user can still drag
        // off it to take the click back.
        if (wort && maus->button() == Qt::LeftButton && wort->rect().contains(maus->position().toPoint())) {
            // The filter sits on three labels only, so the last branch can only be the draw.
            if (wort == ui->LblGewinnerTeam1)
                Waehlen(1);
            else if (wort == ui->LblGewinnerTeam2)
                Waehlen(2);
            else
                Waehlen(0);
            return true;
        }
    }
    return QDialog::eventFilter(aObjekt, aEvent);
}

void TErgebnisAendernDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TErgebnisAendernDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    setWindowTitle(Text(QStringLiteral("Caption")));
    // The constructor calls this before Init, when there is no match to describe yet.
    if (!FSpiel)
        return;
    const TDaten* daten = Daten();
    // Without a data hub, a tournament or a matching discipline, the label stays empty.
    const TDisziplin* disziplin =
        daten && daten->Turnier() ? daten->Turnier()->Disziplin(FSpiel->DisziplinID()) : nullptr;
    ui->LblDisziplin->setText(disziplin ? disziplin->BezeichnungLang() : QString());
    if (FSpiel->IsVorrundenspiel()) {
        ui->LblRunde->setText(Text(QStringLiteral("Vorrunde")) + QString::number(FSpiel->Rundennummer()));
    } else if (FSpiel->IsKOSpiel()) {
        const int id = FSpiel->KORundenID();
        // Any ID other than the amateur and rookie rounds gets the text of the professional round.
        const QString praefix = Text(id == TKORunde::Amateur  ? QStringLiteral("AmateurRunde")
                                     : id == TKORunde::Rookie ? QStringLiteral("NeulingeRunde")
                                                              : QStringLiteral("ProfiRunde"));
        const int sprache = static_cast<int>(FUebersetzer.Sprache());
        ui->LblRunde->setText(praefix + QStringLiteral(", ") + KORundenname(*FSpiel, sprache));
    } else {
        ui->LblRunde->clear();
    }
    // Shows the winner stored in the match, not the choice in FAuswahl. A value other than 0, 1 or
    // 2 leaves the label empty.
    switch (FSpiel->Gewinner()) {
    case 0:
        ui->LblGewinner->setText(Text(QStringLiteral("Keiner")));
        break;
    case 1:
        ui->LblGewinner->setText(ui->LblTeam1->text());
        break;
    case 2:
        ui->LblGewinner->setText(ui->LblTeam2->text());
        break;
    default:
        ui->LblGewinner->clear();
        break;
    }
}

#include "moc_tergebnisaenderndlg.cpp"
