#pragma once

// Test-only encryption of access data: the counterpart of the program's decryption, built
// directly on the cipher library so that the two check each other.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <gcrypt.h>

#include <array>
#include <cstring>

#include "model/zugangsdatencrypt.h"

namespace zugangstest {

inline void TwofishBlock(gcry_cipher_hd_t aHandle, unsigned char* aBlock)
{
    gcry_cipher_encrypt(aHandle, aBlock, 16, nullptr, 0);
}

// CBCx encryption: C = E(P xor F), F = C; trailing bytes in 8-bit CFB; MAC = E(F).
inline QByteArray VerschluesseleCBCx(const QByteArray& aSchluessel, const QByteArray& aKlartext, QByteArray& aMac)
{
    (void)InitialisiereKryptobibliothek();
    gcry_cipher_hd_t h = nullptr;
    gcry_cipher_open(&h, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0);
    gcry_cipher_setkey(h, aSchluessel.constData(), static_cast<size_t>(aSchluessel.size()));
    std::array<unsigned char, 16> f;
    f.fill(0xFF);
    TwofishBlock(h, f.data());
    QByteArray geheim = aKlartext;
    auto* d = reinterpret_cast<unsigned char*>(geheim.data());
    const qsizetype voll = geheim.size() - geheim.size() % 16;
    for (qsizetype b = 0; b < voll; b += 16) {
        for (int i = 0; i < 16; ++i)
            d[b + i] ^= f[static_cast<size_t>(i)];
        TwofishBlock(h, d + b);
        std::memcpy(f.data(), d + b, 16);
    }
    for (qsizetype i = voll; i < geheim.size(); ++i) {
        std::array<unsigned char, 16> o = f;
        TwofishBlock(h, o.data());
        d[i] ^= o[0];
        std::memmove(f.data(), f.data() + 1, 15);
        f[15] = d[i];
    }
    TwofishBlock(h, f.data());
    aMac = QByteArray(reinterpret_cast<const char*>(f.data()), 16);
    gcry_cipher_close(h);
    return geheim;
}

// One encrypted value: Base64 of seed | cipher text | MAC.
inline QString VerschluesseleText(const QString& aKlartext, const QString& aPassphrase,
                                  const QByteArray& aSeed = QByteArray(16, '\x5A'))
{
    const QByteArray schluessel = KDFx(TKdfHash::SHA512, Utf16LE(aPassphrase), aSeed, 32, 1);
    QByteArray mac;
    const QByteArray geheim = VerschluesseleCBCx(schluessel, Utf16LE(aKlartext), mac);
    return QString::fromLatin1((aSeed + geheim + mac).toBase64());
}

// A whole access-data file in the layout the program reads.
inline QByteArray VerschluesseleDatei(const QByteArray& aKlartext, const QByteArray& aPassphraseAnsi,
                                      quint8 aModus = 1, const QByteArray& aSeed = QByteArray("seed-of-the-file"))
{
    const QByteArray schluessel = KDFx(TKdfHash::SHA512, aPassphraseAnsi, aSeed, 32, 1);
    QByteArray mac;
    const QByteArray geheim = VerschluesseleCBCx(schluessel, aKlartext, mac);
    QByteArray datei;
    auto be32 = [&datei](quint32 aWert) {
        const quint32 be = qToBigEndian(aWert);
        datei.append(reinterpret_cast<const char*>(&be), 4);
    };
    be32(0x12345678); // cipher identity, not used
    datei.append(static_cast<char>(aModus));
    be32(0x9ABCDEF0); // hash identity
    datei.append(static_cast<char>(aSeed.size()));
    datei += aSeed;
    be32(static_cast<quint32>(geheim.size()));
    datei += geheim;
    datei.append(static_cast<char>(mac.size()));
    datei += mac;
    return datei;
}

} // namespace zugangstest
