/*
 * The Recording classes pair a port interface with RecordingPort, which formats a call as one line
 * of text and appends it to the protocol object passed at construction. Fakes given the same
 * object therefore produce a single list in true call order. Some setters also keep their last
 * value in a public member, and calls with a result answer from members the test fills beforehand,
 * such as maps, queues or prepared structs. Pure queries like GetTextWidthsInfo, KOPlan or
 * IstGestartet leave no entry, so asking more often does not change the expected list. The
 * protocol is held by reference and must outlive the fakes.
 */
#pragma once

// Recording fakes of the core's ports: every call is written, in order, into one shared
// protocol as "<name>.<operation>(<arguments>)", so a test can check what reached the user
// interface and in which order.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engines/tdisziplin.h"
#include "model/ports/idisziplinframeport.h"
#include "model/ports/idisziplinrolloutport.h"
#include "model/ports/iergebnisport.h"
#include "model/ports/ihauptfensterport.h"
#include "model/ports/imonitortabellenport.h"
#include "model/ports/irueckfrageport.h"
#include "model/ports/ispielpanelport.h"
#include "model/ports/iuebersichtport.h"
#include "model/ports/iwiederaufrufpanelport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/tmonitoreinstellungen.h"
#include "model/tspiel.h"
#include "model/tteam.h"

// There is no locking, so calls that reach the protocol must not run on several threads at once.
// The order of the list is simply the order of the Add calls.
class TAufrufProtokoll
{
public:
    void Add(const QString& aEintrag) { FEintraege.append(aEintrag); }
    // Returns the live list, not a snapshot: a test that wants to compare before and after must
    // copy it, since later calls and Clear show through the reference.
    const QStringList& Eintraege() const { return FEintraege; }
    // Only the entries go. Values kept in the fakes themselves, such as LblTisch or Posts, survive
    // a Clear and have to be reset separately.
    void Clear() { FEintraege.clear(); }

private:
    QStringList FEintraege;
};

namespace recording_detail {

// The id is written instead of the address, so an entry is the same in every run. Null is a legal
// argument and becomes the text "null", which keeps a call that clears a team visible in the
// protocol.
inline QString Id(const TTeam* aTeam)
{
    return aTeam ? QString::number(aTeam->TeamID()) : QStringLiteral("null");
}

// Same rule for games. With both overloads present a bare nullptr would be ambiguous; callers pass
// a typed pointer.
inline QString Id(const TSpiel* aSpiel)
{
    return aSpiel ? QString::number(aSpiel->SpielID()) : QStringLiteral("null");
}

inline QString Bool(bool aWert)
{
    return aWert ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace recording_detail

// Base of the fakes: a name and the protocol the calls go to.
class RecordingPort
{
public:
    // The fakes without extra state inherit this constructor through a using-declaration; those
    // that need more arguments forward to it.
    RecordingPort(QString aName, TAufrufProtokoll& aProtokoll) : FName(std::move(aName)), FProtokoll(aProtokoll) {}

protected:
    // With the name "Panel", SetLblTisch("5") becomes "Panel.SetLblTisch(5)" and Repaint() becomes
    // "Panel.Repaint()", the brackets staying even without arguments. Arguments are not escaped,
    // so a comma inside a text looks the same as the one between two arguments. The method can be
    // const although it appends, because the constness does not extend to the object behind the
    // reference.
    void Protokolliere(const QString& aOperation, const QString& aArgumente = QString()) const
    {
        FProtokoll.Add(FName + QLatin1Char('.') + aOperation + QLatin1Char('(') + aArgumente + QLatin1Char(')'));
    }

    QString FName;
    // Protected rather than private because RecordingHauptfenster hands it on to the panels it
    // creates, so that their calls land in the same list.
    TAufrufProtokoll& FProtokoll;
};

// Besides recording, keeps the last teams and label texts, so a test can check the final state
// without searching the protocol for the last matching entry.
class RecordingSpielPanel : public ISpielPanelPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    void SetSpiel(TSpiel* aSpiel) override { Protokolliere(QStringLiteral("SetSpiel"), recording_detail::Id(aSpiel)); }
    void SpielAufrufen() override { Protokolliere(QStringLiteral("SpielAufrufen")); }
    void SpielSperren() override { Protokolliere(QStringLiteral("SpielSperren")); }
    void UpdateZeiten(bool aRefresh) override
    {
        Protokolliere(QStringLiteral("UpdateZeiten"), recording_detail::Bool(aRefresh));
    }
    void UpdateTeamAnzeige() override { Protokolliere(QStringLiteral("UpdateTeamAnzeige")); }
    void Translate() override { Protokolliere(QStringLiteral("Translate")); }
    void SetLblTeam1(TTeam* aTeam) override
    {
        // The pointer itself is kept, not a copy of the team, so it may be followed only while the
        // team exists. The entry below holds the id as it was at the time of the call.
        LblTeam1 = aTeam;
        Protokolliere(QStringLiteral("SetLblTeam1"), recording_detail::Id(aTeam));
    }
    void SetLblTeam2(TTeam* aTeam) override
    {
        LblTeam2 = aTeam;
        Protokolliere(QStringLiteral("SetLblTeam2"), recording_detail::Id(aTeam));
    }
    void SetLblTisch(const QString& aText) override
    {
        LblTisch = aText;
        Protokolliere(QStringLiteral("SetLblTisch"), aText);
    }
    void SetLblDauer(const QString& aText) override
    {
        LblDauer = aText;
        Protokolliere(QStringLiteral("SetLblDauer"), aText);
    }
    void Repaint() override { Protokolliere(QStringLiteral("Repaint")); }
    void UpdateSpielPanelBreiteInfo(const TMonitorEinstellungen* aEinstellungen) override
    {
        // Only the monitor id is recorded; other settings passed along do not appear in the entry.
        Protokolliere(QStringLiteral("UpdateSpielPanelBreiteInfo"),
                      aEinstellungen ? QString::number(aEinstellungen->MonitorID()) : QStringLiteral("null"));
    }
    std::array<int, 6> GetTextWidthsInfo() const override { return TextBreitenInfo; }

    // Null both before the first call and after SetLblTeam1(nullptr); only the protocol tells the
    // two cases apart.
    TTeam* LblTeam1 = nullptr;
    TTeam* LblTeam2 = nullptr;
    QString LblTisch;
    QString LblDauer;
    // What GetTextWidthsInfo answers.
    std::array<int, 6> TextBreitenInfo{};
};

// Also created by RecordingHauptfenster::ErstelleWiederaufrufPanel, which gives each panel a
// numbered name.
class RecordingWiederaufrufPanel : public IWiederaufrufPanelPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    void SetNaechstenWiederaufruf(int aAufrufnr) override
    {
        Protokolliere(QStringLiteral("SetNaechstenWiederaufruf"), QString::number(aAufrufnr));
    }
    void WiederaufrufBeenden() override { Protokolliere(QStringLiteral("WiederaufrufBeenden")); }
};

// Button and state changes are only recorded, while most label texts are also kept. Nothing here
// reacts to a call: disabling a button or hiding the panel does not affect later calls.
class RecordingRollOut : public IDisziplinRollOutPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    void SetBtnNeueRundeEnabled(bool aEnabled) override
    {
        Protokolliere(QStringLiteral("SetBtnNeueRundeEnabled"), recording_detail::Bool(aEnabled));
    }
    void SetBtnVorrundenBeendenEnabled(bool aEnabled) override
    {
        Protokolliere(QStringLiteral("SetBtnVorrundenBeendenEnabled"), recording_detail::Bool(aEnabled));
    }
    void SetBtnBeendenEnabled(bool aEnabled) override
    {
        Protokolliere(QStringLiteral("SetBtnBeendenEnabled"), recording_detail::Bool(aEnabled));
    }
    void SetBeendet() override { Protokolliere(QStringLiteral("SetBeendet")); }
    void SetDYPGelost() override { Protokolliere(QStringLiteral("SetDYPGelost")); }
    void SetLaeuft() override { Protokolliere(QStringLiteral("SetLaeuft")); }
    void SetGruppenLaeuft() override { Protokolliere(QStringLiteral("SetGruppenLaeuft")); }
    void SetMonsterDYPLaeuft() override { Protokolliere(QStringLiteral("SetMonsterDYPLaeuft")); }
    void SetVorKORunde() override { Protokolliere(QStringLiteral("SetVorKORunde")); }
    void SetKORundeLaeuft() override { Protokolliere(QStringLiteral("SetKORundeLaeuft")); }
    void SetVisible(bool aVisible) override { Protokolliere(QStringLiteral("SetVisible"), recording_detail::Bool(aVisible)); }
    void BtnNeueRundeAnzeigen(bool aEnable) override
    {
        Protokolliere(QStringLiteral("BtnNeueRundeAnzeigen"), recording_detail::Bool(aEnable));
    }
    void SetLblAktuelleRundennummer(const QString& aText) override
    {
        LblAktuelleRundennummer = aText;
        Protokolliere(QStringLiteral("SetLblAktuelleRundennummer"), aText);
    }
    void SetLblAnzahlSpiele(const QString& aText) override
    {
        LblAnzahlSpiele = aText;
        Protokolliere(QStringLiteral("SetLblAnzahlSpiele"), aText);
    }
    void SetLblTischeanzahl2(const QString& aText) override
    {
        LblTischeanzahl2 = aText;
        Protokolliere(QStringLiteral("SetLblTischeanzahl2"), aText);
    }
    void SetKOZaehler(int aKORundenID, const QString& aSpiele, const QString& aTische) override
    {
        // A second call for the same bracket id replaces the earlier pair, so the map shows the
        // latest state and the protocol the history. SetKOZaehler(2, "3", "1") stores {"3", "1"}
        // under 2 and records "SetKOZaehler(2,3,1)".
        KOZaehler[aKORundenID] = {aSpiele, aTische};
        Protokolliere(QStringLiteral("SetKOZaehler"),
                      QString::number(aKORundenID) + QLatin1Char(',') + aSpiele + QLatin1Char(',') + aTische);
    }
    void SetLblVorrundenEnde(const QString& aText, bool aVisible) override
    {
        // Text and visibility are kept apart because a hidden label can still carry a text; the
        // entry joins both, as in "Ende,false".
        LblVorrundenEnde = aText;
        LblVorrundenEndeVisible = aVisible;
        Protokolliere(QStringLiteral("SetLblVorrundenEnde"), aText + QLatin1Char(',') + recording_detail::Bool(aVisible));
    }
    int UpDownRundenPosition() const override { return UpDownRunden; }
    // Keeps no copy, unlike the labels above; the text can be checked only through the protocol.
    void SetLblTeamanzahl(const QString& aText) override { Protokolliere(QStringLiteral("SetLblTeamanzahl"), aText); }

    QString LblAktuelleRundennummer;
    QString LblAnzahlSpiele;
    QString LblTischeanzahl2;
    // Holds just the ids that were set. Reading with operator[] would add an empty pair for a
    // missing id, so find or at is the better check.
    std::map<int, std::pair<QString, QString>> KOZaehler;
    QString LblVorrundenEnde;
    bool LblVorrundenEndeVisible = false;
    // What UpDownRundenPosition answers.
    int UpDownRunden = 7;
};

// Stands for the frame of one discipline. Update calls are recorded and trigger nothing further,
// so an UpdateRollOut here does not reach a RecordingRollOut.
class RecordingFrame : public IDisziplinFramePort, public RecordingPort
{
public:
    // The discipline is optional: without it Disziplin() answers null, which suits only code that
    // does not follow that pointer. It is not owned and must outlive its use through the frame.
    RecordingFrame(QString aName, TAufrufProtokoll& aProtokoll, TDisziplin* aDisziplin = nullptr)
        : RecordingPort(std::move(aName), aProtokoll), FDisziplin(aDisziplin)
    {
    }

    TDisziplin* Disziplin() const override { return FDisziplin; }
    void UpdateTabelle() override { Protokolliere(QStringLiteral("UpdateTabelle")); }
    void UpdateTeams() override { Protokolliere(QStringLiteral("UpdateTeams")); }
    void UpdateEndplatzierungen() override { Protokolliere(QStringLiteral("UpdateEndplatzierungen")); }
    void UpdateTabelleNaechsteRunde() override { Protokolliere(QStringLiteral("UpdateTabelleNaechsteRunde")); }
    void UpdateRollOut(bool aStatistik) override
    {
        Protokolliere(QStringLiteral("UpdateRollOut"), recording_detail::Bool(aStatistik));
    }
    void UpdateRollOutEndrunde() override { Protokolliere(QStringLiteral("UpdateRollOutEndrunde")); }
    void EnableVorrundenBeenden(bool aEnable) override
    {
        Protokolliere(QStringLiteral("EnableVorrundenBeenden"), recording_detail::Bool(aEnable));
    }
    void ShowNeueRunde(bool aEnable) override
    {
        Protokolliere(QStringLiteral("ShowNeueRunde"), recording_detail::Bool(aEnable));
    }
    void Translate() override { Protokolliere(QStringLiteral("Translate")); }
    void ZeigeEingabeMitNachmeldung() override { Protokolliere(QStringLiteral("ZeigeEingabeMitNachmeldung")); }
    void SetBtnTeamNachmeldenVisible(bool aVisible) override
    {
        Protokolliere(QStringLiteral("SetBtnTeamNachmeldenVisible"), recording_detail::Bool(aVisible));
    }
    void SetTabSheetStatistikenVisible(bool aVisible) override
    {
        Protokolliere(QStringLiteral("SetTabSheetStatistikenVisible"), recording_detail::Bool(aVisible));
    }
    IKOPlanPort* KOPlan(int aKORundenID) override
    {
        // Looks up with find, since operator[] would insert a null plan for each unknown id and
        // change the map the test prepared. With only id 1 entered, KOPlan(1) returns that plan
        // and KOPlan(2) returns null.
        const auto it = KOPlaene.find(aKORundenID);
        return it == KOPlaene.end() ? nullptr : it->second;
    }

    // Plans by bracket id (not owned).
    std::map<int, IKOPlanPort*> KOPlaene;

private:
    TDisziplin* FDisziplin;
};

// Records the view updates of a screen's tables; a test can register it for a screen through
// TMonitorAbmeldung.
class RecordingMonitorTabellenPort : public IMonitorTabellenPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    void Translate() override { Protokolliere(QStringLiteral("Translate")); }
    void UpdateTabelle() override { Protokolliere(QStringLiteral("UpdateTabelle")); }
    void UpdatePlatzierungen() override { Protokolliere(QStringLiteral("UpdatePlatzierungen")); }
    void UpdateMeldungen() override { Protokolliere(QStringLiteral("UpdateMeldungen")); }
    void SetLblMeldungenHeadline(const QString& aText) override
    {
        Protokolliere(QStringLiteral("SetLblMeldungenHeadline"), aText);
    }
    void TabelleResize() override { Protokolliere(QStringLiteral("TabelleResize")); }
    // The discipline's end is no view update; a port that outlives its test body must be
    // unregistered (Abmelden) before it goes.
    void DisziplinEntfernt() override {}
};

// Unregisters a screen-tables port from its discipline when the test body ends.
class TMonitorAbmeldung
{
public:
    // Registers the port at once, so updates can arrive from this line on. Declare the guard after
    // both the discipline and the port: locals are destroyed in reverse order, and the destructor
    // still needs the discipline, which in turn must not keep a pointer to a port that is gone.
    TMonitorAbmeldung(TDisziplin& aDisziplin, int aBildschirm, IMonitorTabellenPort& aPort)
        : FDisziplin(aDisziplin), FBildschirm(aBildschirm)
    {
        FDisziplin.SetMonitor(FBildschirm, &aPort);
    }
    // Sets the slot to null rather than back to what it held before, so a port registered there
    // earlier does not return.
    ~TMonitorAbmeldung() { FDisziplin.SetMonitor(FBildschirm, nullptr); }
    // A copy would clear the slot when it is destroyed, while the original still counts on the
    // registration.
    TMonitorAbmeldung(const TMonitorAbmeldung&) = delete;
    TMonitorAbmeldung& operator=(const TMonitorAbmeldung&) = delete;

private:
    TDisziplin& FDisziplin;
    int FBildschirm;
};

// Owns its monitor settings, so a test needs no separate settings object to outlive it.
class RecordingUebersicht : public IUebersichtPort, public RecordingPort
{
public:
    RecordingUebersicht(QString aName, TAufrufProtokoll& aProtokoll, int aMonitorID)
        : RecordingPort(std::move(aName), aProtokoll), FEinstellungen(aMonitorID)
    {
    }

    // Taken from the settings instead of a second field, so the id and the settings cannot
    // disagree.
    int MonitorID() const override { return FEinstellungen.MonitorID(); }
    // Hands out the fake's own object by reference: changes made by the code under test persist
    // and can be read back here by the test. The access itself is not recorded.
    TMonitorEinstellungen& MonitorEinstellungen() override { return FEinstellungen; }
    void UebersichtAnpassen() override { Protokolliere(QStringLiteral("UebersichtAnpassen")); }
    void UpdateKOPlaeneUebersicht() override { Protokolliere(QStringLiteral("UpdateKOPlaeneUebersicht")); }
    void UpdateTabellenUebersicht() override { Protokolliere(QStringLiteral("UpdateTabellenUebersicht")); }
    void SetLblTeamHeadlineBreite(int aBreite) override
    {
        Protokolliere(QStringLiteral("SetLblTeamHeadlineBreite"), QString::number(aBreite));
    }

private:
    TMonitorEinstellungen FEinstellungen;
};

// Also serves as the way to other ports: GetRollOut looks up prepared ones, while
// ErstelleWiederaufrufPanel makes new ones.
class RecordingHauptfenster : public IHauptfensterPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    void UebersichtAnpassen() override { Protokolliere(QStringLiteral("UebersichtAnpassen")); }
    void UpdateSpieleUebersicht() override { Protokolliere(QStringLiteral("UpdateSpieleUebersicht")); }
    void UpdateWiederaufrufe(bool aNeu) override
    {
        Protokolliere(QStringLiteral("UpdateWiederaufrufe"), recording_detail::Bool(aNeu));
    }
    void UpdateRollOuts() override { Protokolliere(QStringLiteral("UpdateRollOuts")); }
    void UpdateNichtAufgerufeneSpiele() override { Protokolliere(QStringLiteral("UpdateNichtAufgerufeneSpiele")); }
    void TabSheetUebersichtResize() override { Protokolliere(QStringLiteral("TabSheetUebersichtResize")); }
    void EdtSchriftgroesseSpieleChange() override { Protokolliere(QStringLiteral("EdtSchriftgroesseSpieleChange")); }
    void EdtSchriftgroesseTabellenChange() override
    {
        Protokolliere(QStringLiteral("EdtSchriftgroesseTabellenChange"));
    }
    void JvRollOutResize() override { Protokolliere(QStringLiteral("JvRollOutResize")); }
    void ShowToolTip(const QPoint& aPunkt, const QString& aText) override
    {
        // Coordinates come first, so a tooltip "Tisch" at x 10 and y 20 is recorded as
        // "ShowToolTip(10,20,Tisch)".
        Protokolliere(QStringLiteral("ShowToolTip"),
                      QString::number(aPunkt.x()) + QLatin1Char(',') + QString::number(aPunkt.y()) + QLatin1Char(',')
                          + aText);
    }
    void HideToolTip() override { Protokolliere(QStringLiteral("HideToolTip")); }
    void SetSanduhr(bool aSanduhr) override
    {
        Protokolliere(QStringLiteral("SetSanduhr"), recording_detail::Bool(aSanduhr));
    }
    IDisziplinRollOutPort* GetRollOut(int aDiszID) override
    {
        // An id without a panel answers null and leaves the map unchanged; the caller has to cope
        // with that as with a missing panel.
        const auto it = RollOuts.find(aDiszID);
        return it == RollOuts.end() ? nullptr : it->second;
    }
    IWiederaufrufPanelPort* ErstelleWiederaufrufPanel(TSpiel* aSpiel, TTeam* aTeam, int aTischnr) override
    {
        // Recorded before the panel exists, so this entry precedes whatever the new panel records.
        Protokolliere(QStringLiteral("ErstelleWiederaufrufPanel"),
                      recording_detail::Id(aSpiel) + QLatin1Char(',') + recording_detail::Id(aTeam) + QLatin1Char(',')
                          + QString::number(aTischnr));
        // The number is the vector's size before the insertion: the first panel is
        // "Wiederaufruf0", the second "Wiederaufruf1". Emptying WiederaufrufPanels during a test
        // would make the names start again at 0.
        WiederaufrufPanels.push_back(std::make_unique<RecordingWiederaufrufPanel>(
            QStringLiteral("Wiederaufruf%1").arg(WiederaufrufPanels.size()), FProtokoll));
        // The returned pointer stays valid when the vector grows, since only the unique_ptrs move
        // and not the panels. It ends with the fake or when the test removes the element.
        return WiederaufrufPanels.back().get();
    }

    void WriteUploadLog(int aLevel, const QString& aText) override
    {
        Protokolliere(QStringLiteral("WriteUploadLog"), QString::number(aLevel) + QLatin1Char(',') + aText);
    }
    void WriteKozoomLog(int aLevel, const QString& aText) override
    {
        Protokolliere(QStringLiteral("WriteKozoomLog"), QString::number(aLevel) + QLatin1Char(',') + aText);
    }
    void WriteTamberinLog(int aLevel, const QString& aText) override
    {
        Protokolliere(QStringLiteral("WriteTamberinLog"), QString::number(aLevel) + QLatin1Char(',') + aText);
    }
    void WriteStatusLog(const QString& aText) override { Protokolliere(QStringLiteral("WriteStatusLog"), aText); }
    void WriteLivetickerLog(const QString& aText) override
    {
        Protokolliere(QStringLiteral("WriteLivetickerLog"), aText);
    }
    void AktionNichtZustellbar(const QString& aBeschreibung, const QString& aGrund) override
    {
        Protokolliere(QStringLiteral("AktionNichtZustellbar"), aBeschreibung + QLatin1Char(',') + aGrund);
    }
    void ShowDatenbankStatus(TDatenbankStatus aStatus, const QString& aText) override
    {
        // The status is written as the enumerator's number, so reordering TDatenbankStatus changes
        // the expected entries.
        Protokolliere(QStringLiteral("ShowDatenbankStatus"),
                      QString::number(static_cast<int>(aStatus)) + QLatin1Char(',') + aText);
    }

    // Control panels by discipline slot (not owned).
    std::map<int, IDisziplinRollOutPort*> RollOuts;
    // Owns the panels in order of creation; a test reaches the panel of the n-th call at index n -
    // 1.
    std::vector<std::unique_ptr<RecordingWiederaufrufPanel>> WiederaufrufPanels;
};

// Answers with the queued answers in order, then with aStandard.
// Confirms every question and keeps its text, for tests that only check what the director was told.
struct TNotizRueckfrage : IRueckfragePort {
    // Writes no protocol entry and ignores the offered buttons; the texts are the only trace of
    // the questions.
    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe) override
    {
        Texte << aText;
        return TRueckfrageAntwort::Ok;
    }
    QStringList Texte;
};

// Plays a scripted dialog: the test fills Antworten before the code under test asks. With two
// queued answers the first two questions take them in order, and from the third on the default
// given at construction is returned.
class RecordingRueckfrage : public IRueckfragePort, public RecordingPort
{
public:
    RecordingRueckfrage(QString aName, TAufrufProtokoll& aProtokoll,
                        TRueckfrageAntwort aStandard = TRueckfrageAntwort::Ok)
        : RecordingPort(std::move(aName), aProtokoll), FStandard(aStandard)
    {
    }

    TRueckfrageAntwort Bestaetigen(const QString& aText, TRueckfrageKnoepfe aKnoepfe) override
    {
        // Recorded before the answer is chosen, and with the buttons as a number. The answer is
        // not checked against those buttons, so a test must queue one that the dialog could really
        // give.
        Protokolliere(QStringLiteral("Bestaetigen"), aText + QLatin1Char(',') + QString::number(static_cast<int>(aKnoepfe)));
        if (Antworten.empty())
            return FStandard;
        // Copied before pop_front, which destroys the element that front refers to.
        const TRueckfrageAntwort antwort = Antworten.front();
        Antworten.pop_front();
        return antwort;
    }

    // May be refilled between questions; answers left over at the end are not reported, so a test
    // that cares must check that the queue is empty.
    std::deque<TRueckfrageAntwort> Antworten;

private:
    TRueckfrageAntwort FStandard;
};

// Answers every dialog with the prepared answer.
class RecordingErgebnisPort : public IErgebnisPort, public RecordingPort
{
public:
    using RecordingPort::RecordingPort;

    TErgebnisEingabe ErgebnisEingeben(const TSpiel& aSpiel, bool aAendern) override
    {
        // The game arrives by reference, so its entry always shows an id and not "null".
        Protokolliere(QStringLiteral("ErgebnisEingeben"),
                      recording_detail::Id(&aSpiel) + QLatin1Char(',') + recording_detail::Bool(aAendern));
        // The prepared answer is not used up: each call returns the same one until the test
        // changes Eingabe.
        return Eingabe;
    }
    TGewinnerAuswahl GewinnerAendern(const TSpiel& aSpiel) override
    {
        Protokolliere(QStringLiteral("GewinnerAendern"), recording_detail::Id(&aSpiel));
        return Auswahl;
    }

    // Default-constructed until the test sets it; the same holds for Auswahl.
    TErgebnisEingabe Eingabe;
    TGewinnerAuswahl Auswahl;
};

// Keeps every posted message; the tasks named in Gestartet count as running.
class RecordingWorkerBus : public IWorkerBus, public RecordingPort
{
public:
    struct TPost {
        QString Task;
        int Nachricht = 0;
        QVariant Wert;
    };

    using RecordingPort::RecordingPort;

    void Post(const QString& aTask, int aMessage, const QVariant& aValue) override
    {
        // The entry names only task and message number, because a QVariant has no text form for
        // every type. The value is kept in Posts.
        Protokolliere(QStringLiteral("Post"), aTask + QLatin1Char(',') + QString::number(aMessage));
        // Kept whether or not the task is in Gestartet, so a message to a task that was not
        // started is stored as well.
        Posts.push_back({aTask, aMessage, aValue});
    }
    bool IstGestartet(const QString& aTask) const override { return Gestartet.count(aTask) > 0; }
    // Starting marks the task as running; stopping ends it unless it is in Haengend (a task
    // that does not end in time: Stoppe answers false and it keeps running).
    bool Starte(const TWorkerStart& aStart) override
    {
        // Starting a running task again succeeds too: it adds another entry and another element to
        // Starts, while the set Gestartet stays as it is.
        Protokolliere(QStringLiteral("Starte"), aStart.Task);
        Starts.push_back(aStart);
        Gestartet.insert(aStart.Task);
        return true;
    }
    bool Stoppe(const QString& aTask, int aWarteMs) override
    {
        // The waiting time is only recorded; the call returns at once, even for a hanging task.
        Protokolliere(QStringLiteral("Stoppe"), aTask + QLatin1Char(',') + QString::number(aWarteMs));
        // Checked before the erase, so a hanging task stays in Gestartet and IstGestartet goes on
        // answering as before. Stopping a task that is not running falls through and answers true,
        // as erasing a missing key does nothing.
        if (Haengend.count(aTask) > 0)
            return false;
        Gestartet.erase(aTask);
        return true;
    }

    // The numbers of the actions handed to the database worker, in order.
    std::vector<int> DatenbankAktionen() const
    {
        std::vector<int> nummern;
        for (const auto& post : Posts) {
            // Both conditions are needed: the database task can receive other messages, whose
            // value is not a TDatenbankAktion. In that case value<>() would yield a
            // default-constructed action and put a meaningless number in the list.
            if (post.Task == WorkerTaskDatenbank && post.Nachricht == NachrichtDatenbankAktion)
                nummern.push_back(post.Wert.value<TDatenbankAktion>().Aktion());
        }
        return nummern;
    }
    std::vector<TPost> Posts;
    std::vector<TWorkerStart> Starts;
    // A test may insert names directly to have a task count as running without a "Starte" entry in
    // the protocol.
    std::set<QString> Gestartet;
    std::set<QString> Haengend;
};
