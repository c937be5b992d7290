/*
 * Decrypts files and Base64 texts that are protected by a password. Both take the same path: KDFx
 * turns password and stored seed into a Twofish key, EntschluesseleCBCx decrypts and computes a
 * MAC, and the plaintext is handed out only if GleicheMAC finds the stored MAC equal. KDFx and
 * EntschluesseleCBCx make sure libgcrypt is initialised before they use it. Derived keys are
 * overwritten with LoescheGeheimnis as soon as they have been used.
 */
#include "model/zugangsdatencrypt.h"

#include <QtEndian>

#include <gcrypt.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kBlock = 16;
constexpr int kSchluessel = 32;
// Seed length in the text form, in bytes; a file states its own seed length.
constexpr int kSeedText = 16;
constexpr quint8 kModusCBCx = 1;

// Used for a cipher failure and for a MAC mismatch alike, so the caller cannot tell a wrong
// password from damaged data.
const QString kUngueltigeDatei = QStringLiteral("Invalid decryption");
const QString kUngueltigerText = QStringLiteral("Invalid data");

using TBlock = std::array<unsigned char, kBlock>;

void AnhaengenBE32(QByteArray& aZiel, quint32 aWert)
{
    const quint32 be = qToBigEndian(aWert);
    aZiel.append(reinterpret_cast<const char*>(&be), 4);
}

// Twofish with a 256-bit key, one block at a time or many blocks in a row (ECB).
class TTwofish
{
public:
    explicit TTwofish(const QByteArray& aSchluessel)
    {
        // A key of the wrong size stops the condition before a handle is opened. A null fHandle
        // marks the object as unusable, so Bereit has to be asked before the first block.
        if (aSchluessel.size() != kSchluessel
            || gcry_cipher_open(&fHandle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0) != 0) {
            fHandle = nullptr;
            return;
        }
        if (gcry_cipher_setkey(fHandle, aSchluessel.constData(), kSchluessel) != 0) {
            // Closed here because the destructor skips a null handle.
            gcry_cipher_close(fHandle);
            fHandle = nullptr;
        }
    }
    ~TTwofish()
    {
        if (fHandle)
            gcry_cipher_close(fHandle);
    }
    // A copy would close the same handle a second time.
    TTwofish(const TTwofish&) = delete;
    TTwofish& operator=(const TTwofish&) = delete;

    bool Bereit() const { return fHandle != nullptr; }
    bool Verschluessele(unsigned char* aDaten, std::size_t aLaenge)
    {
        // A null input of length 0 makes libgcrypt work in place. In ECB mode aLaenge has to be a
        // multiple of 16.
        return gcry_cipher_encrypt(fHandle, aDaten, aLaenge, nullptr, 0) == 0;
    }
    bool Entschluessele(unsigned char* aDaten, std::size_t aLaenge)
    {
        return gcry_cipher_decrypt(fHandle, aDaten, aLaenge, nullptr, 0) == 0;
    }

private:
    gcry_cipher_hd_t fHandle = nullptr;
};

struct TKlartext {
    QByteArray daten;
    TBlock mac{};
};

// CBCx: the register F starts as E(16 x 0xFF); each full block is P = D(C) xor F, then F = C;
// a trailing partial block runs in 8-bit CFB from F; the MAC is E(F) after the last byte.
tl::expected<TKlartext, QString> EntschluesseleCBCx(const QByteArray& aSchluessel, const char* aDaten,
                                                   qsizetype aLaenge)
{
    if (!InitialisiereKryptobibliothek())
        return tl::make_unexpected(QStringLiteral("Kryptobibliothek nicht verfügbar"));
    TTwofish twofish(aSchluessel);
    if (!twofish.Bereit())
        return tl::make_unexpected(QStringLiteral("Twofish kann nicht initialisiert werden"));

    TBlock f;
    f.fill(0xFF);
    if (!twofish.Verschluessele(f.data(), kBlock))
        return tl::make_unexpected(kUngueltigeDatei);

    TKlartext ergebnis;
    // A copy of the ciphertext that is decrypted in place, while eingabe keeps the original bytes
    // needed for F.
    ergebnis.daten = QByteArray(aDaten, aLaenge);
    auto* ausgabe = reinterpret_cast<unsigned char*>(ergebnis.daten.data());
    const auto* eingabe = reinterpret_cast<const unsigned char*>(aDaten);
    // The part made of full blocks: 37 bytes give 32 here and a tail of 5.
    const qsizetype voll = aLaenge - aLaenge % kBlock;
    // D(C) does not depend on F, so all full blocks go through the cipher in one call and the loop
    // below only adds the XOR.
    if (voll > 0 && !twofish.Entschluessele(ausgabe, static_cast<std::size_t>(voll)))
        return tl::make_unexpected(kUngueltigeDatei);
    for (qsizetype block = 0; block < voll; block += kBlock) {
        for (int i = 0; i < kBlock; ++i)
            ausgabe[block + i] ^= f[static_cast<std::size_t>(i)];
        // Taken from eingabe, since this block of ausgabe is already plaintext.
        std::memcpy(f.data(), eingabe + block, kBlock);
    }
    for (qsizetype i = voll; i < aLaenge; ++i) {
        // Encrypted as a copy, because F itself is still needed: it moves one byte to the left and
        // takes the ciphertext byte at its end.
        TBlock o = f;
        if (!twofish.Verschluessele(o.data(), kBlock))
            return tl::make_unexpected(kUngueltigeDatei);
        ausgabe[i] = static_cast<unsigned char>(eingabe[i] ^ o[0]);
        std::memmove(f.data(), f.data() + 1, kBlock - 1);
        f[kBlock - 1] = eingabe[i];
    }
    ergebnis.mac = f;
    if (!twofish.Verschluessele(ergebnis.mac.data(), kBlock))
        return tl::make_unexpected(kUngueltigeDatei);
    return ergebnis;
}

// Compares in time that does not depend on where the first difference lies.
bool GleicheMAC(const TBlock& aBerechnet, const char* aGespeichert, qsizetype aLaenge)
{
    // The stored length comes from the file; any other than 16 is refused before the loop reads 16
    // bytes.
    if (aLaenge != kBlock)
        return false;
    unsigned char unterschied = 0;
    for (int i = 0; i < kBlock; ++i)
        unterschied |= static_cast<unsigned char>(aBerechnet[static_cast<std::size_t>(i)]
                                                  ^ static_cast<unsigned char>(aGespeichert[i]));
    return unterschied == 0;
}

// Reads the fields of the file one after the other; every read checks the remaining length.
class TLeser
{
public:
    explicit TLeser(const QByteArray& aDaten) : fDaten(aDaten) {}
    // Gives out a pointer into the data, not a copy, and moves on only if aAnzahl bytes are left.
    // After a failure the position is unchanged.
    bool Bytes(qsizetype aAnzahl, const char** aZiel)
    {
        // Compares with the remaining length instead of adding to the position, so a huge aAnzahl
        // cannot overflow the sum.
        if (aAnzahl < 0 || fDaten.size() - fPosition < aAnzahl)
            return false;
        *aZiel = fDaten.constData() + fPosition;
        fPosition += aAnzahl;
        return true;
    }
    bool Byte(quint8& aWert)
    {
        const char* p = nullptr;
        if (!Bytes(1, &p))
            return false;
        aWert = static_cast<quint8>(*p);
        return true;
    }
    bool BE32(quint32& aWert)
    {
        const char* p = nullptr;
        if (!Bytes(4, &p))
            return false;
        aWert = qFromBigEndian<quint32>(p);
        return true;
    }

private:
    // Only a reference: the byte array has to outlive the reader and the pointers it gave out.
    const QByteArray& fDaten;
    qsizetype fPosition = 0;
};

} // namespace

bool InitialisiereKryptobibliothek()
{
    // Runs once, on the first call; later calls return the stored result, a failure included.
    static const bool bereit = [] {
        // When other code in the process has already begun to initialise libgcrypt, its settings
        // are left alone and only the version is checked.
        if (!gcry_control(GCRYCTL_ANY_INITIALIZATION_P)) {
            if (!gcry_check_version(GCRYPT_VERSION))
                return false;
            // Secrets are wiped by the program itself after use.
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
            return true;
        }
        return gcry_check_version(GCRYPT_VERSION) != nullptr;
    }();
    return bereit;
}

// Makes one output byte per round: round i hashes i, the output so far, aIndex, and seed and data
// each behind their length, then XORs all hash bytes into one. A 32-byte key therefore takes 32
// hashes, each depending on the bytes before it. The result is empty if libgcrypt is not available
// or aGroesse is not positive.
QByteArray KDFx(TKdfHash aHash, const QByteArray& aDaten, const QByteArray& aSeed, int aGroesse, quint32 aIndex)
{
    if (!InitialisiereKryptobibliothek() || aGroesse <= 0)
        return {};
    const int algorithmus = aHash == TKdfHash::SHA1 ? GCRY_MD_SHA1 : GCRY_MD_SHA512;
    const unsigned int hashLaenge = gcry_md_get_algo_dlen(algorithmus);

    // The part behind the running output is the same for every round.
    QByteArray ende;
    AnhaengenBE32(ende, aIndex);
    AnhaengenBE32(ende, static_cast<quint32>(aSeed.size()));
    ende += aSeed;
    AnhaengenBE32(ende, static_cast<quint32>(aDaten.size()));
    ende += aDaten;

    QByteArray ausgabe;
    ausgabe.reserve(aGroesse);
    QByteArray eingabe;
    std::vector<unsigned char> hash(hashLaenge);
    for (int i = 0; i < aGroesse; ++i) {
        eingabe.clear();
        AnhaengenBE32(eingabe, static_cast<quint32>(i));
        eingabe += ausgabe;
        eingabe += ende;
        gcry_md_hash_buffer(algorithmus, hash.data(), eingabe.constData(), static_cast<size_t>(eingabe.size()));
        unsigned char x = 0;
        for (const unsigned char b : hash)
            x ^= b;
        ausgabe.append(static_cast<char>(x));
    }
    // Both buffers contain aDaten, which is the password for the callers here.
    LoescheGeheimnis(eingabe);
    LoescheGeheimnis(ende);
    return ausgabe;
}

tl::expected<QByteArray, QString> EntschluesseleDatei(const QByteArray& aDateiInhalt, const QByteArray& aPasswort)
{
    TLeser leser(aDateiInhalt);
    const char* cipherIdentitaet = nullptr;
    const char* hashIdentitaet = nullptr;
    const char* seed = nullptr;
    const char* daten = nullptr;
    const char* mac = nullptr;
    quint8 modus = 0;
    quint8 seedLaenge = 0;
    quint8 macLaenge = 0;
    quint32 datenLaenge = 0;
    // The order of the calls is the layout of the file, and || stops at the first field that does
    // not fit, so each length is read before it is used. Where qsizetype has 32 bits, a data
    // length above 2147483647 turns negative in the cast and Bytes refuses it.
    if (!leser.Bytes(4, &cipherIdentitaet) || !leser.Byte(modus) || !leser.Bytes(4, &hashIdentitaet)
        || !leser.Byte(seedLaenge) || !leser.Bytes(seedLaenge, &seed) || !leser.BE32(datenLaenge)
        || !leser.Bytes(static_cast<qsizetype>(datenLaenge), &daten) || !leser.Byte(macLaenge)
        || !leser.Bytes(macLaenge, &mac))
        return tl::make_unexpected(QStringLiteral("Die Datei ist unvollständig"));
    if (modus != kModusCBCx)
        return tl::make_unexpected(QStringLiteral("Verschlüsselungsmodus %1 wird nicht unterstützt").arg(modus));

    QByteArray schluessel = KDFx(TKdfHash::SHA512, aPasswort, QByteArray(seed, seedLaenge), kSchluessel, 1);
    tl::expected<TKlartext, QString> klartext =
        EntschluesseleCBCx(schluessel, daten, static_cast<qsizetype>(datenLaenge));
    // Before the result is looked at, so the key is gone on the error path as well.
    LoescheGeheimnis(schluessel);
    if (!klartext)
        return tl::make_unexpected(klartext.error());
    // A wrong password first shows here, since decryption itself runs through with any key.
    if (!GleicheMAC(klartext->mac, mac, macLaenge)) {
        LoescheGeheimnis(klartext->daten);
        return tl::make_unexpected(kUngueltigeDatei);
    }
    return std::move(klartext->daten);
}

tl::expected<QString, QString> EntschluesseleText(const QString& aText, const QString& aPasswort)
{
    const QByteArray bytes = QByteArray::fromBase64(aText.toLatin1());
    // The decoded bytes are 16 of seed, the data and 16 of MAC. 50 bytes leave 18 of data, or 9
    // characters; 32 bytes are an empty text, and fewer are refused.
    const qsizetype laenge = bytes.size() - kSeedText - kBlock;
    if (laenge < 0)
        return tl::make_unexpected(kUngueltigerText);

    // The text form derives its key from the password's UTF-16LE bytes, whereas
    // EntschluesseleDatei takes the password bytes as they are given.
    QByteArray passwort = Utf16LE(aPasswort);
    QByteArray schluessel = KDFx(TKdfHash::SHA512, passwort, bytes.left(kSeedText), kSchluessel, 1);
    LoescheGeheimnis(passwort);
    tl::expected<TKlartext, QString> klartext = EntschluesseleCBCx(schluessel, bytes.constData() + kSeedText, laenge);
    LoescheGeheimnis(schluessel);
    if (!klartext)
        return tl::make_unexpected(kUngueltigerText);
    if (!GleicheMAC(klartext->mac, bytes.constData() + kSeedText + laenge, kBlock)) {
        LoescheGeheimnis(klartext->daten);
        return tl::make_unexpected(kUngueltigerText);
    }

    const qsizetype zeichen = laenge / 2;
    QString text(zeichen, Qt::Uninitialized);
    for (qsizetype i = 0; i < zeichen; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(klartext->daten.constData() + 2 * i));
    LoescheGeheimnis(klartext->daten);
    return text;
}

// Two bytes per UTF-16 unit on every platform, the low one first: "A" gives 0x41 0x00.
QByteArray Utf16LE(const QString& aText)
{
    QByteArray bytes(aText.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < aText.size(); ++i)
        qToLittleEndian<quint16>(aText.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

// Leaves aDaten empty in every case.
void LoescheGeheimnis(QByteArray& aDaten)
{
    if (aDaten.isEmpty())
        return;
    // Only a buffer this object owns alone is overwritten; a shared one belongs to others too.
    if (!aDaten.isDetached()) {
        aDaten.clear();
        return;
    }
    // Writing through volatile keeps the compiler from dropping the zeros as writes to memory that
    // is about to be released.
    volatile char* p = aDaten.data();
    for (qsizetype i = 0; i < aDaten.size(); ++i)
        p[i] = 0;
    aDaten.clear();
}
