/*
 * Gives each test a fresh tournament and lets it drive the registration dialog as a user would. A
 * test first fills the tournament with Disziplin and Spieler, then calls Oeffne, one of the
 * dialog's Init methods and Zeige. After that Waehle and Knopf reach rows and buttons, and what
 * the dialog does ends up in fTeilnehmer, fMeldungen and fBus, where the test reads it. The
 * helpers share fDaten and fDlg, so none that uses the dialog works before Oeffne.
 */
#pragma once

// The registration dialog offscreen on a tournament of the data hub, with the central database
// switched on, a recording worker bus and the dialog's ties to the main window recorded.

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "engines/tbackupcontroller.h"
#include "engines/tdisziplin.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/teinstellungen.h"
#include "model/tspieler.h"
#include "model/tteam.h"
#include "model/tturnier.h"
#include "support/domaenenglobale.h"
#include "support/recordingports.h"
#include "ui/registration/anmeldemodelle.h"
#include "ui/registration/tspielerbearbeitendlg.h"
#include "ui/registration/tteamsdlg.h"
#include "ui_tspielerbearbeitendlg.h"
#include "ui_tteamsdlg.h"

class TeamsDlgTest : public DomaenenTest
{
protected:
    void SetUp() override
    {
        DomaenenTest::SetUp();
        SetWorkerBus(&fBus);
        fDaten = TDaten::Create();
        fDaten->SetTurnier(std::make_unique<TTurnier>());
        fDaten->SetMitDatenbank(true);
        fDaten->SetDatenbankAktiv(true);
        TBackupController::Create()->SetTurnier(fDaten->Turnier());
        Turnier().SetMaxTeilnehmerEinzel(-1);
        Turnier().SetMaxTeilnehmerDoppel(-1);
    }
    void TearDown() override
    {
        fDlg.reset();
        // Ends only once GBackupController() returns null, so each Free has to give up that place.
        while (TBackupController* controller = GBackupController())
            controller->Free();
        DomaenenTest::TearDown();
    }

    TTurnier& Turnier() { return *fDaten->Turnier(); }

    // aSlot serves as ID and as place in the tournament. The pointer is taken before the move,
    // which empties d; the tournament owns the discipline from then on.
    TDisziplin* Disziplin(int aSlot, const char* aKurz, bool aEinzel, int aKategorie)
    {
        auto d = std::make_unique<TDisziplin>();
        d->SetID(aSlot);
        d->SetBezeichnung(QString::fromLatin1(aKurz));
        d->SetEinzel(aEinzel);
        d->SetKategorie(aKategorie);
        d->SetMaxTeilnehmer(-1);
        TDisziplin* zeiger = d.get();
        Turnier().SetDisziplin(aSlot, std::move(d));
        return zeiger;
    }

    TSpieler* Spieler(qint64 aID, const char* aNummer, const char* aVorname, const char* aNachname, bool aMann, int aKategorie)
    {
        auto s = std::make_unique<TSpieler>();
        s->SetID(aID);
        s->SetSpielernummer(QString::fromLatin1(aNummer));
        s->SetVorname(QString::fromUtf8(aVorname));
        s->SetNachname(QString::fromUtf8(aNachname));
        s->SetGeschlecht(aMann);
        s->SetKategorie(aKategorie);
        s->SetLizenz(QStringLiteral("A"));
        s->SetMitgliedsstatus(1);
        return fDaten->AddSpieler(std::move(s));
    }

    // A second call destroys the earlier dialog, so a reference from the first call must not be
    // used any more. The fixed size gives tests of widths and positions the same start.
    TTeamsDlg& Oeffne()
    {
        fDlg = std::make_unique<TTeamsDlg>();
        TTeamsDlg::TAnbindung anbindung;
        anbindung.SpielerZurTeilnehmerliste = [this](TSpieler* s) { fTeilnehmer.push_back(s); };
        anbindung.MeldungenAktualisieren = [this] { ++fMeldungen; };
        fDlg->SetAnbindung(std::move(anbindung));
        fDlg->resize(1264, 782);
        return *fDlg;
    }
    void Zeige()
    {
        fDlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fDlg.get()));
    }

    Ui::TTeamsDlg& U() const { return fDlg->Oberflaeche(); }

    // Row in the list as filtered and sorted now, so ask again after each search or sort; -1 if
    // the player is not listed.
    int Zeile(const TSpieler* aSpieler) const
    {
        const auto& liste = fDlg->SpielerModell()->Spieler();
        const auto it = std::find(liste.begin(), liste.end(), aSpieler);
        return it == liste.end() ? -1 : static_cast<int>(it - liste.begin());
    }

    // A real double click on the player's row.
    void Waehle(const TSpieler* aSpieler)
    {
        const int zeile = Zeile(aSpieler);
        ASSERT_GE(zeile, 0);
        QTableView* grid = U().GridSpieler;
        // visualRect counts from the viewport's corner, so a row outside the visible part has to
        // be scrolled in before its centre can be clicked.
        grid->scrollTo(grid->model()->index(zeile, 1));
        const QPoint punkt = grid->visualRect(grid->model()->index(zeile, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, punkt);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, punkt);
    }

    // Slot 0 stands for the pair buttons, 1 and 2 for the players' own. isVisible is false for
    // everything in an unshown window, so before Zeige the result is empty.
    std::vector<QString> SichtbareTexte(int aSpielerSlot) const
    {
        std::vector<QString> texte;
        for (int i = 1; i <= 6; ++i) {
            QPushButton* k = aSpielerSlot == 0 ? fDlg->PaarKnopf(i) : fDlg->EinzelKnopf(aSpielerSlot, i);
            if (k->isVisible())
                texte.push_back(k->text());
        }
        return texte;
    }

    QPushButton* Knopf(int aSpielerSlot, const QString& aText) const
    {
        for (int i = 1; i <= 6; ++i) {
            QPushButton* k = aSpielerSlot == 0 ? fDlg->PaarKnopf(i) : fDlg->EinzelKnopf(aSpielerSlot, i);
            if (k->isVisible() && k->text() == aText)
                return k;
        }
        return nullptr;
    }

    std::vector<int> Datenbankaktionen() const
    {
        std::vector<int> folge;
        for (const auto& post : fBus.Posts)
            if (post.Task == WorkerTaskDatenbank && post.Nachricht == NachrichtDatenbankAktion)
                folge.push_back(post.Wert.value<TDatenbankAktion>().Aktion());
        return folge;
    }

    QString ReiterText(int aSlot) const
    {
        QTableView* grid = fDlg->TeamGrid(aSlot);
        // The tab page is the grid's parent; indexOf gives -1 for a widget that is no page, and
        // the text is then empty.
        return U().PageControlTeamlisten->tabText(U().PageControlTeamlisten->indexOf(grid->parentWidget()));
    }

    // Declared before fBus, whose initialiser uses it: members are built in this order.
    TAufrufProtokoll fProtokoll;
    RecordingWorkerBus fBus{QStringLiteral("Bus"), fProtokoll};
    TDaten* fDaten = nullptr;
    std::unique_ptr<TTeamsDlg> fDlg;
    std::vector<TSpieler*> fTeilnehmer;
    int fMeldungen = 0;
};
