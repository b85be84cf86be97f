#pragma once

#include <QByteArray>

// Small archives of the classes a hostile file uses against an unpacker: each is a few kilobytes, and a
// reader that takes it at its word walks quadratically, loops, balloons or starts another program.

// A ZIP with `fichiers` files below one folder `niveaux` deep ("d/d/.../d/0.txt").
QByteArray zipProfond(int niveaux, int fichiers = 1);

// The tar of one small file under `couches` layers of gzip.
QByteArray gzipEnCouches(int couches);

// The first bytes of a stream compressed by `programme` ("lzop", "lrzip" or "grzip"): what libarchive
// recognises before handing the stream to that program.
QByteArray enteteCompresseurExterne(const QByteArray &programme);

// A 7z whose header announces a hundred million folders.
QByteArray septZipDossiersAbsurdes();

// A ZIP of one file of `taille` zero bytes, deflated by hand: about taille / 160 bytes, made in a blink.
QByteArray zipDeZeros(qint64 taille);
