#pragma once

#include <cstdio>

#include <jpeglib.h>

// Feeds libjpeg from an open descriptor, from its start, through a buffer of 64 KiB. libjpeg-turbo decodes
// Huffman data on its fast path only while at least 512 bytes wait in the source's buffer: with the 4 KiB
// of its own stdio source, one block in eight took the slow path. The descriptor stays the caller's; the
// source is freed with the decompressor. An empty file is refused as libjpeg's own source refuses it; the
// end of a file stands for its end marker.
void lireDepuisDescripteur(j_decompress_ptr info, int fd);

// Whether the source has reached the end of its file: a picture refused then is cut short.
bool finAtteinte(j_decompress_ptr info);
