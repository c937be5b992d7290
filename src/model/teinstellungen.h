#pragma once

// The settings of the program's settings file: read once at start (or written as a file of
// defaults when there is none), single settings written back when the user changes them.
// The data hub owns one instance and forwards its settings properties to it.

#include <QDateTime>
#include <QString>

#include <tl/expected.hpp>

#include <algorithm>
#include <array>
#include <functional>

class TIniDatei;

class TEinstellungen
{
public:
    static constexpr int AnzahlDisziplinSlots = 27;
    static constexpr int AnzahlRundenarten = 4;  // 0 preliminary round, 1 professional, 2 amateur, 3 newcomer
    static constexpr int AnzahlAnzeigeOrte = 6;  // preliminary round, overview, information screen,
                                                 // registration, standings table, placings
    static constexpr int AnzahlAnzeigeSpalten = 4; // first name, player number, short first name, licence
    static constexpr int MaxUebersichtKleiner = 3;

    // Every setting starts with the value a settings file without that key gives.
    TEinstellungen();

    // Reads the settings file `aDatei`, or writes the file of defaults when it does not exist.
    // `aStartLogVerz` is the folder of the start log: written into the default file and created
    // when missing. `aStartLogRotation` runs after the logging keys and before all others, where
    // the start log of an earlier day is put aside. Never fails: every problem gives defaults.
    void ReadIniFile(const QString& aDatei, const QString& aStartLogVerz,
                     const std::function<void()>& aStartLogRotation = {});

    // Write the one key only when the settings file exists; otherwise only the field changes.
    void SetErgebnisEingabe(bool aValue);
    void SetPlatzierungenFortlaufend(bool aValue);
    void SetLanguage(int aLanguage);

    // The warning time in minutes of a discipline slot and round kind, negated when the warning
    // is switched off. 0 for a slot or round kind out of range.
    [[nodiscard]] int GetWarnZeit1(int aDisziplinID, int aRunde) const;
    [[nodiscard]] int GetWarnZeit2(int aDisziplinID, int aRunde) const;
    // Store time and flag and write both keys at once (the settings file is created when
    // missing). A slot or round kind out of range changes nothing.
    void SetWarnZeit1(int aDisziplinID, int aRunde, int aValue, bool aAktiv);
    void SetWarnZeit2(int aDisziplinID, int aRunde, int aValue, bool aAktiv);

    // The display settings the user changes in the program (not the three read-only ones).
    [[nodiscard]] tl::expected<void, QString> SpeichereEinstellungen();
    // The six picture settings of the partner edition.
    [[nodiscard]] tl::expected<void, QString> SpeichereOstrabelEinstellungen();

    const QString& ProgIni() const { return FProgIni; }
    // Invalid when the settings file could neither be read nor created.
    const QDateTime& IniFileDatum() const { return FIniFileDatum; }

    // NXLOGGING: level of the default logger and of the area loggers except the database one.
    int LogLevel() const { return FLogLevel; }
    // DBLOGGING: level of the central database's logger.
    int DBLogLevel() const { return FDBLogLevel; }

    const QString& LocalDBPath() const { return FLocalDBPath; }
    const QString& LocalDBFile() const { return FLocalDBFile; }
    const QString& PlayerFileVerz() const { return FPlayerFileVerz; }
    void SetPlayerFileVerz(const QString& aValue) { FPlayerFileVerz = aValue; }
    const QString& VelmoSpielerDatei() const { return FVelmoSpielerDatei; }
    void SetVelmoSpielerDatei(const QString& aValue) { FVelmoSpielerDatei = aValue; }

    bool ErgebnisEingabe() const { return FErgebnisEingabe; }
    bool PlatzierungenFortlaufend() const { return FPlatzierungenFortlaufend; }
    // Always true in this program; the write accessors keep the value.
    bool UnentschiedenMoeglich() const { return FUnentschiedenMoeglich; }
    void SetUnentschiedenMoeglich(bool) {}
    bool Wiederaufrufe() const { return FWiederaufrufe; }
    void SetWiederaufrufe(bool) {}

    const QString& ResultsVerz() const { return FResultsVerz; }
    const QString& ReservationsVerz() const { return FReservationsVerz; }

    // 1 German, 2 English, 3 French, 4 Dutch.
    int Sprache() const { return FSprache; }
    void SetSprache(int aValue) { FSprache = aValue; }
    int VerbandsVersion() const { return FVerbandsVersion; }
    void SetVerbandsVersion(int aValue) { FVerbandsVersion = aValue; }

    bool Messages() const { return FMessages; }
    void SetMessages(bool aValue) { FMessages = aValue; }
    const QString& DestIP() const { return FDestIP; }
    void SetDestIP(const QString& aValue) { FDestIP = aValue; }
    int DestPORT() const { return FDestPort; }
    void SetDestPORT(int aValue) { FDestPort = aValue; }

    bool Statistiken() const { return FStatistiken; }
    void SetStatistiken(bool aValue) { FStatistiken = aValue; }
    bool MannschaftsWettbewerb() const { return FMannschaftsWettbewerb; }
    void SetMannschaftsWettbewerb(bool aValue) { FMannschaftsWettbewerb = aValue; }
    bool LandsknechtModus() const { return FLandsknechtModus; }
    void SetLandsknechtModus(bool aValue) { FLandsknechtModus = aValue; }

    bool OstrabelEdition() const { return FOstrabelEdition; }
    void SetOstrabelEdition(bool aValue) { FOstrabelEdition = aValue; }
    bool MitSpielerDatenbank() const { return FMitSpielerDatenbank; }
    void SetMitSpielerDatenbank(bool aValue) { FMitSpielerDatenbank = aValue; }
    bool BildAnzeigen() const { return FBildAnzeigen; }
    void SetBildAnzeigen(bool aValue) { FBildAnzeigen = aValue; }
    const QString& BildDatei() const { return FBildDatei; }
    void SetBildDatei(const QString& aValue) { FBildDatei = aValue; }
    // 0 top, 1 left, 2 right, 3 bottom.
    int BildPosition() const { return FBildPosition; }
    void SetBildPosition(int aValue) { FBildPosition = aValue; }
    int BildBreiteHoehe() const { return FBildBreiteHoehe; }
    void SetBildBreiteHoehe(int aValue) { FBildBreiteHoehe = aValue; }
    bool BildProportional() const { return FBildProportional; }
    void SetBildProportional(bool aValue) { FBildProportional = aValue; }
    bool BildZentrieren() const { return FBildZentrieren; }
    void SetBildZentrieren(bool aValue) { FBildZentrieren = aValue; }

    bool HulkModus() const { return FHulkModus; }
    void SetHulkModus(bool aValue) { FHulkModus = aValue; }
    // The central database may be reached without TLS (section DATENBANK, OhneTLSErlauben);
    // off by default, so that the password never travels in clear.
    bool DatenbankOhneTLS() const { return FDatenbankOhneTLS; }
    void SetDatenbankOhneTLS(bool aValue) { FDatenbankOhneTLS = aValue; }
    // The root certificate file that the central database's certificate is checked against
    // (section DATENBANK, Wurzelzertifikat; relative to the config folder); empty: the system's
    // certificate authorities.
    const QString& DatenbankWurzelzertifikat() const { return FDatenbankWurzelzertifikat; }
    void SetDatenbankWurzelzertifikat(const QString& aValue) { FDatenbankWurzelzertifikat = aValue; }
    // The central database's server may go unchecked (section DATENBANK,
    // ServerUngeprueftErlauben); off by default, so that no impostor receives the password.
    bool DatenbankUngeprueft() const { return FDatenbankUngeprueft; }
    void SetDatenbankUngeprueft(bool aValue) { FDatenbankUngeprueft = aValue; }

    bool Multiuser() const { return FMultiuser; }
    void SetMultiuser(bool aValue) { FMultiuser = aValue; }
    // True on the instance that owns the data: alone or multi-user server.
    bool MultiuserServer() const { return FMultiuserServer; }
    void SetMultiuserServer(bool aValue) { FMultiuserServer = aValue; }
    const QString& QuibServerIP() const { return FQuibServerIP; }
    void SetQuibServerIP(const QString& aValue) { FQuibServerIP = aValue; }
    int QuibServerPort() const { return FQuibServerPort; }
    void SetQuibServerPort(int aValue) { FQuibServerPort = aValue; }
    // The data owner takes at most this many registered clients.
    int MultiuserMaxClients() const { return FMultiuserMaxClients; }
    void SetMultiuserMaxClients(int aValue) { FMultiuserMaxClients = aValue; }
    // Time-out of one step of an exchange of the multi-user link, in ms.
    int MultiuserZeitlimitMs() const { return FMultiuserZeitlimitMs; }
    void SetMultiuserZeitlimitMs(int aValue) { FMultiuserZeitlimitMs = aValue; }
    // The link's tick (keep-alives, resends, retries), in ms.
    int MultiuserTaktMs() const { return FMultiuserTaktMs; }
    void SetMultiuserTaktMs(int aValue) { FMultiuserTaktMs = aValue; }

    // The hosts the start-up window checks for reachability (section ONLINECHECK): an internet
    // reference host, the federation's web host and the maker's web host, each with the TCP
    // port the check connects to. The database host comes from the access data.
    struct THostPort {
        QString Host;
        int Port = 443;
    };
    const THostPort& InternetHost() const { return FInternetHost; }
    void SetInternetHost(const THostPort& aValue) { FInternetHost = aValue; }
    const THostPort& VerbandHost() const { return FVerbandHost; }
    void SetVerbandHost(const THostPort& aValue) { FVerbandHost = aValue; }
    const THostPort& QuibInfoHost() const { return FQuibInfoHost; }
    void SetQuibInfoHost(const THostPort& aValue) { FQuibInfoHost = aValue; }

    // Which name parts are shown at a place (rows) and which part (columns); false out of range.
    bool AnzeigeTeams(int aOrt, int aSpalte) const;
    void SetAnzeigeTeams(int aOrt, int aSpalte, bool aValue);

    // The reduction of the overview's panels (0..3 steps of 2 pixels) as the file or the dialog
    // gave it; a file may hold any number below 3.
    int UebersichtKleiner() const { return FUebersichtKleiner; }
    // The same held to 0..3: what every height is computed from.
    int UebersichtKleinerBegrenzt() const { return std::clamp(FUebersichtKleiner, 0, MaxUebersichtKleiner); }
    void SetUebersichtKleiner(int aValue) { FUebersichtKleiner = aValue; }
    bool UhrAnzeigen() const { return FUhrAnzeigen; }
    void SetUhrAnzeigen(bool aValue) { FUhrAnzeigen = aValue; }
    bool UhrUntenAnzeigen() const { return FUhrUntenAnzeigen; }
    void SetUhrUntenAnzeigen(bool aValue) { FUhrUntenAnzeigen = aValue; }
    int OffsetLeft() const { return FOffsetLeft; }
    void SetOffsetLeft(int aValue) { FOffsetLeft = aValue; }
    int OffsetRight() const { return FOffsetRight; }
    void SetOffsetRight(int aValue) { FOffsetRight = aValue; }
    int OffsetTop() const { return FOffsetTop; }
    void SetOffsetTop(int aValue) { FOffsetTop = aValue; }
    int OffsetBottom() const { return FOffsetBottom; }
    void SetOffsetBottom(int aValue) { FOffsetBottom = aValue; }
    int MoveHorizontal() const { return FMoveHorizontal; }
    void SetMoveHorizontal(int aValue) { FMoveHorizontal = aValue; }
    int MoveVertical() const { return FMoveVertical; }
    void SetMoveVertical(int aValue) { FMoveVertical = aValue; }

    double StdStartgeldMitglieder() const { return FStdStartgeldMitglieder; }
    void SetStdStartgeldMitglieder(double aValue) { FStdStartgeldMitglieder = aValue; }
    double StdAufschlagNichtMitglieder() const { return FStdAufschlagNichtMitglieder; }
    void SetStdAufschlagNichtMitglieder(double aValue) { FStdAufschlagNichtMitglieder = aValue; }
    double StdStartgeldJunioren() const { return FStdStartgeldJunioren; }
    void SetStdStartgeldJunioren(double aValue) { FStdStartgeldJunioren = aValue; }
    double StdAufschlagNichtMitgliederJunioren() const { return FStdAufschlagNichtMitgliederJunioren; }
    void SetStdAufschlagNichtMitgliederJunioren(double aValue) { FStdAufschlagNichtMitgliederJunioren = aValue; }
    double StdStartgeldDisziplin() const { return FStdStartgeldDisziplin; }
    void SetStdStartgeldDisziplin(double aValue) { FStdStartgeldDisziplin = aValue; }
    double StdStartgeldDisziplinJunioren() const { return FStdStartgeldDisziplinJunioren; }
    void SetStdStartgeldDisziplinJunioren(double aValue) { FStdStartgeldDisziplinJunioren = aValue; }

    // Time and flag as stored, without the sign of GetWarnZeit1; 0/false out of range.
    int WarnZeiten1(int aDisziplinID, int aRunde) const;
    bool WarnZeiten1Aktiv(int aDisziplinID, int aRunde) const;
    int WarnZeiten2(int aDisziplinID, int aRunde) const;
    bool WarnZeiten2Aktiv(int aDisziplinID, int aRunde) const;

private:
    using TWarnZeiten = std::array<std::array<int, AnzahlRundenarten>, AnzahlDisziplinSlots>;
    using TWarnAktiv = std::array<std::array<bool, AnzahlRundenarten>, AnzahlDisziplinSlots>;

    void LeseLogEinstellungen(const TIniDatei& aIni, bool aLogGlobaleSetzen);
    void LeseEinstellungen(const TIniDatei& aIni);
    void SetWarnZeit(int aStufe, int aDisziplinID, int aRunde, int aValue, bool aAktiv);
    void SchreibeEinzelwert(const QString& aSektion, const QString& aSchluessel, const QString& aWert);
    void LogGeaendert() const;

    QString FProgIni;
    QDateTime FIniFileDatum;
    int FLogLevel = 2;
    int FDBLogLevel = 2;

    QString FLocalDBPath;
    QString FLocalDBFile;
    QString FPlayerFileVerz;
    QString FVelmoSpielerDatei;
    bool FErgebnisEingabe = false;
    bool FPlatzierungenFortlaufend = false;
    bool FUnentschiedenMoeglich = true;
    bool FWiederaufrufe = true;
    QString FResultsVerz;
    QString FReservationsVerz;
    int FSprache = 1;
    int FVerbandsVersion = 1;
    bool FMessages = false;
    QString FDestIP;
    int FDestPort = 5000;
    bool FStatistiken = false;
    bool FMannschaftsWettbewerb = false;
    bool FLandsknechtModus = false;
    bool FOstrabelEdition = false;
    bool FMitSpielerDatenbank = true;
    bool FBildAnzeigen = false;
    QString FBildDatei;
    int FBildPosition = 0;
    int FBildBreiteHoehe = 150;
    bool FBildProportional = true;
    bool FBildZentrieren = true;
    bool FHulkModus = false;
    bool FDatenbankOhneTLS = false;
    QString FDatenbankWurzelzertifikat;
    bool FDatenbankUngeprueft = false;
    bool FMultiuser = false;
    bool FMultiuserServer = true;
    QString FQuibServerIP;
    int FQuibServerPort = 1406;
    int FMultiuserMaxClients = 32;
    int FMultiuserZeitlimitMs = 5000;
    int FMultiuserTaktMs = 30000;
    THostPort FInternetHost;
    THostPort FVerbandHost;
    THostPort FQuibInfoHost;
    std::array<std::array<bool, AnzahlAnzeigeSpalten>, AnzahlAnzeigeOrte> FAnzeigeTeams{};
    int FUebersichtKleiner = 0;
    bool FUhrAnzeigen = false;
    bool FUhrUntenAnzeigen = false;
    int FOffsetLeft = 0;
    int FOffsetRight = 0;
    int FOffsetTop = 0;
    int FOffsetBottom = 0;
    int FMoveVertical = 0;
    int FMoveHorizontal = 0;
    double FStdStartgeldMitglieder = 5;
    double FStdAufschlagNichtMitglieder = 5;
    double FStdStartgeldJunioren = 0;
    double FStdAufschlagNichtMitgliederJunioren = 5;
    double FStdStartgeldDisziplin = 0;
    double FStdStartgeldDisziplinJunioren = 0;
    TWarnZeiten FWarnZeiten1{};
    TWarnZeiten FWarnZeiten2{};
    TWarnAktiv FWarnZeiten1Aktiv{};
    TWarnAktiv FWarnZeiten2Aktiv{};
};
