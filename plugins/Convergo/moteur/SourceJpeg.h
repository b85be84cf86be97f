#pragma once

#include <cstdio>

#include <jpeglib.h>

// Feeds libjpeg from an open file through a buffer of 64 KiB. libjpeg-turbo decodes Huffman data on its
// fast path only while at least 512 bytes wait in the source's buffer: with the 4 KiB of its own stdio
// source, one block in eight took the slow path. The file stays the caller's; the source is freed with
// the decompressor. Ends of data and empty files are reported as libjpeg's own source reports them.
void lireDepuisFichier(j_decompress_ptr info, std::FILE *fichier);
