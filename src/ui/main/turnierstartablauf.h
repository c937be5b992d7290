#pragma once

// The data owner's way into the program after the start-up window: the start screen, then one
// of five set-up chains of modal dialogs (new tournament, tournament file, restore, new or
// edited pre-registrations). A cancelled chain and every pre-registration chain return to the
// start screen; the loop ends when the user quits or a tournament is created, loaded or
// restored and shown. The dialogs are reached through a port, so that the chains run headless
// with scripted answers; the main window answers with the real dialogs.

#include <QString>

class TDaten;
class TTurnier;

// What the tournament dialog reports.
struct TTurnierdialogErgebnis {
    bool Abgebrochen = true;
    // The created or edited tournament (nullptr when a new one was cancelled).
    TTurnier* Turnier = nullptr;
    bool NeueDisziplin = false;
    // Why the tournament could not be saved (its folders or its file); empty when it was.
    QString Speicherfehler;
};

class ITurnierstartDialoge
{
public:
    virtual ~ITurnierstartDialoge() = default;

    // The start screen; its choice (TurnierstartAuswahl, -1 quit).
    virtual int Startdialog() = 0;
    // The tournament dialog (aTurnier nullptr: a new one).
    virtual TTurnierdialogErgebnis Turnierdialog(TTurnier* aTurnier, bool aVoranmeldung, bool aNachtraeglich) = 0;
    // The following return their dialog's Abgebrochen.
    virtual bool Multitabledialog(TTurnier& aTurnier, bool aVoranmeldung) = 0;
    virtual bool OstrabelDYPDialog(TTurnier& aTurnier) = 0;
    virtual bool Tischzuordnung(bool aLaufend) = 0;
    // The registration dialog (aDiszi -1: every discipline).
    virtual void Anmeldung(bool aVorstart, bool aVoranmeldungen, int aDiszi) = 0;
    // The restore dialog: true when it restored and showed a tournament; false when it was
    // cancelled (what it loaded is discarded).
    virtual bool Wiederherstellen() = 0;
    // File choices; empty when cancelled.
    virtual QString TurnierdateiWaehlen() = 0;
    virtual QString VoranmeldungsdateiWaehlen(const QString& aVerzeichnis) = 0;
    // A question with "Ja" and "Nein"; true for "Ja".
    virtual bool Frage(const QString& aText) = 0;
    virtual void Information(const QString& aText) = 0;
    virtual void Warnung(const QString& aText) = 0;
    // The views of the data hub's current tournament, built afresh.
    virtual void TurnierAnzeigen() = 0;
};

class TTurnierstartAblauf
{
public:
    TTurnierstartAblauf(TDaten& aDaten, ITurnierstartDialoge& aDialoge);

    // The start screen and its chains until the user quits (true) or a tournament is shown
    // (false; also for a choice that starts no chain).
    [[nodiscard]] bool ZeigeTurnierStartDialog();

    // The chains; true when they ended with a tournament shown.
    bool NeuesTurnierAnlegen();
    // aDatei empty: the file dialog. A file the loader refuses is reported; nothing of it stays.
    bool AltesTurnierLaden(const QString& aDatei);
    bool LaufendesTurnierLaden();
    void NeueVoranmeldungenAnlegen();
    void VoranmeldungenLaden();

    // Drops the current tournament: it leaves the database worker (with the central database),
    // the controllers let it go, the hub frees it. aNeu: a new tournament's set-up that never
    // came to be; nothing it posted is sent, and what it took over of a pre-registration goes
    // back to that pre-registration.
    void TurnierAufgeben(bool aNeu = false);

    // The workers of the data owner run (started at the first choice other than quit).
    [[nodiscard]] bool DiensteGestartet() const { return FDiensteGestartet; }

private:
    void DiensteStarten();
    // The hub's current tournament := aTurnier (the dialog's), the controllers with it.
    void TurnierUebernehmen(TTurnier* aTurnier);
    // Registration before the start, the tournament file in the backup folder, the views.
    void TurnierAbschliessen();
    // The pre-registration file and its message. A file of another pre-registration in its
    // place is replaced only when the director says so; otherwise the tournament dialog comes
    // again to change name or date. The message says when the central database has not
    // answered the pre-registration's creation yet.
    void VoranmeldungSpeichern();
    // True (after a warning) when the confirmed tournament could not be saved.
    bool NichtGespeichert(const TTurnierdialogErgebnis& aDialog);

    TDaten& FDaten;
    ITurnierstartDialoge& FDialoge;
    bool FDiensteGestartet = false;
};
