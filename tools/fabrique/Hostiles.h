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

// A progressive JPEG of `largeur` × `hauteur` pixels in three components, every coefficient zero, in `passes`
// scans (at most 2 647): one for the DC coefficients, then scans of one AC coefficient of one component,
// each a few end-of-band runs, refined down to the last bit. Each scan costs the decoder a walk over all the
// component's blocks while the file stays about one bit a block.
QByteArray jpegProgressifVide(int largeur, int hauteur, int passes);

// A ZIP of `fichiers` empty files, each below `niveaux` folders of its own ("0/d/d/.../f", "1/d/.../f"):
// few entries, but niveaux × fichiers folders once expanded.
QByteArray zipDossiersImplicites(int niveaux, int fichiers);

// The picture with a comment segment right after its start marker whose length field says `longueur`
// (0 or 1: less than its own two bytes). libjpeg reads on after such a length as if it were markers; a cost
// reader that stops there would see nothing of what follows.
QByteArray avecCommentaireDeLongueur(const QByteArray &jpeg, int longueur);

// A baseline Huffman-coded JPEG of `largeur` × `hauteur` pixels in one component, every block the two
// one-bit codes "no DC change" and "end of block": a quarter of a byte a block, every byte zero.
QByteArray jpegHuffmanPlat(int largeur, int hauteur);

// A baseline arithmetic-coded JPEG of `largeur` × `hauteur` pixels in one component whose scan holds the
// data of 64 blocks only: the arithmetic decoder, which takes hitting a marker as legal, decodes every other
// block from the zeros it then supplies, and warns of nothing. Its coder is first taught on a few blocks
// whose 63 AC coefficients are all 1: the zeros it supplies past the data then decode as such blocks again
// and again, a hundred and more decisions each, and every block costs the decoder tens of times more.
QByteArray jpegArithmetiqueCouteux(int largeur, int hauteur);
