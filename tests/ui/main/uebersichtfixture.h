#pragma once

// A tournament played through the real match controller whose views are the real ones: the
// overview's working part on a host window, the discipline frame with its round tabs, the
// tables' rows and the re-call panels. The main window is recorded; its overview calls reach
// the overview's part as in the program.

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "engines/phasenfixture.h"
#include "model/teinstellungen.h"
#include "ui/display/trundenansicht.h"
#include "ui/display/tspielpanel.h"
#include "ui/display/ttischanzeige.h"
#include "ui/display/twiederaufrufpanel.h"
#include "ui/main/frame/tfrmdisziplin.h"
#include "ui/main/tuebersichtsbereich.h"

// The recorded main window, its overview calls handed on to the overview's part.
class WeiterleitendesHauptfenster : public RecordingHauptfenster
{
public:
    using RecordingHauptfenster::RecordingHauptfenster;

    void UebersichtAnpassen() override
    {
        RecordingHauptfenster::UebersichtAnpassen();
        if (Bereich)
            Bereich->UebersichtAnpassen();
    }
    void UpdateSpieleUebersicht() override
    {
        RecordingHauptfenster::UpdateSpieleUebersicht();
        if (Bereich)
            Bereich->UpdateSpieleUebersicht();
    }
    void TabSheetUebersichtResize() override
    {
        RecordingHauptfenster::TabSheetUebersichtResize();
        if (Bereich)
            Bereich->TabSheetUebersichtResize();
    }
    IWiederaufrufPanelPort* ErstelleWiederaufrufPanel(TSpiel* aSpiel, TTeam* aTeam, int aTischnr) override
    {
        Protokolliere(QStringLiteral("ErstelleWiederaufrufPanel"), QString::number(aTischnr));
        return Bereich ? Bereich->ErstelleWiederaufrufPanel(aSpiel, aTeam, aTischnr) : nullptr;
    }

    TUebersichtsbereich* Bereich = nullptr;
};

class UebersichtTest : public PhasenTest
{
protected:
    void SetUp() override
    {
        PhasenTest::SetUp();
        FDaten->Einstellungen().SetMultiuserServer(true);
        FHost = new QWidget;
        FHost->resize(1400, 900);
        auto* layout = new QHBoxLayout(FHost);
        FScrollBox = new QScrollArea(FHost);
        FScrollBox->setWidgetResizable(true);
        auto* inhalt = new QWidget;
        auto* spalte = new QVBoxLayout(inhalt);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->setSpacing(0);
        FLaufend = new QWidget(inhalt);
        FAusstehend = new QWidget(inhalt);
        FAusstehend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        spalte->addWidget(FLaufend);
        spalte->addWidget(FAusstehend, 1);
        FScrollBox->setWidget(inhalt);
        FScrollBox->setFixedWidth(800);
        FWiederaufrufe = new QWidget(FHost);
        FWiederaufrufe->setFixedWidth(290);
        new QVBoxLayout(FWiederaufrufe);
        FFrame = new TFrmDisziplin(FHost);
        layout->addWidget(FWiederaufrufe);
        layout->addWidget(FScrollBox);
        layout->addWidget(FFrame, 1);
        FBereich = new TUebersichtsbereich(FScrollBox, FLaufend, FAusstehend, FWiederaufrufe, FHost);
        FFenster.Bereich = FBereich;
        FDaten->SetHauptfenster(&FFenster);
        FHost->show();
    }
    void TearDown() override
    {
        if (FDisziplin)
            FDisziplin->SetFrame(nullptr);
        delete FHost;
        PhasenTest::TearDown();
    }

    // A discipline shown in the real frame, its round tabs built by the overview's part.
    TDisziplin* AngezeigteDisziplin(int aSystem, int aTeams, int aTische)
    {
        Disziplin(0, QStringLiteral("OD"), aSystem);
        FFrame->Init(FHost, FDisziplin);
        FFrame->SetRundenTabFabrik(FBereich);
        FFenster.RollOuts[0] = &FRollOut;
        FDisziplin->SetFrame(FFrame);
        // The rounds' page in front, as the director sees it.
        QWidget* seite = FFrame->PageControlVorrunden();
        while (seite && FFrame->PageControl()->indexOf(seite) < 0)
            seite = seite->parentWidget();
        if (seite)
            FFrame->PageControl()->setCurrentWidget(seite);
        Teams(aTeams);
        Tische(aTische);
        FBereich->TurnierInstallieren(&Turnier());
        return FDisziplin;
    }
    static TSpielPanel* Panel(ISpielPanelPort* aPort) { return dynamic_cast<TSpielPanel*>(aPort); }
    TRundenAnsicht* Tab(const TVorrunde* aRunde) const
    {
        return aRunde ? dynamic_cast<TRundenAnsicht*>(aRunde->Ansicht()) : nullptr;
    }

    WeiterleitendesHauptfenster FFenster{QStringLiteral("Hauptfenster"), FProtokoll};
    QWidget* FHost = nullptr;
    QScrollArea* FScrollBox = nullptr;
    QWidget* FLaufend = nullptr;
    QWidget* FAusstehend = nullptr;
    QWidget* FWiederaufrufe = nullptr;
    TFrmDisziplin* FFrame = nullptr;
    TUebersichtsbereich* FBereich = nullptr;
};
