/* Encodes a mono or stereo 16-bit PCM WAV file as Ogg Vorbis, for the sample's committed sounds.
 * Build and run: cc tools/sounds/encode_ogg.c -o /tmp/encode_ogg -lvorbisenc -lvorbis -logg -lm
 *                /tmp/encode_ogg IN.wav OUT.ogg */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vorbis/vorbisenc.h>

/* Reads a little-endian number of up to four bytes, starting from the last byte, which is the
   highest. The bytes 0x44 0xAC give 0xAC first, then 0xAC44, which is 44100. */
static unsigned read_le(const unsigned char* p, int bytes) {
    unsigned value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: encode_ogg IN.wav OUT.ogg\n");
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) return perror(argv[1]), 1;
    fseek(in, 0, SEEK_END);
    long size = ftell(in);
    fseek(in, 0, SEEK_SET);
    unsigned char* wav = malloc((size_t)size);
    if (fread(wav, 1, (size_t)size, in) != (size_t)size) return perror(argv[1]), 1;
    fclose(in);
    int channels = 0, rate = 0;
    const unsigned char* data = NULL;
    unsigned data_bytes = 0;
    /* The first chunk follows the 12-byte RIFF/WAVE header. Each chunk opens with a 4-byte tag and
       a 4-byte length, so the loop needs 8 readable bytes to go on. */
    for (long at = 12; at + 8 <= size;) {
        unsigned chunk = read_le(wav + at + 4, 4);
        if (!memcmp(wav + at, "fmt ", 4)) {
            /* Offsets count from the chunk's tag: 8 bytes of chunk header and 2 of format code
               come before the channel count. */
            channels = (int)read_le(wav + at + 10, 2);
            rate = (int)read_le(wav + at + 12, 4);
            if (read_le(wav + at + 22, 2) != 16) return fprintf(stderr, "16-bit PCM only\n"), 1;
        } else if (!memcmp(wav + at, "data", 4)) {
            data = wav + at + 8;
            data_bytes = chunk;
        }
        /* Chunks are padded to an even length that the stored size leaves out: a 5-byte chunk
           moves on by 8 + 5 + 1 = 14. */
        at += 8 + chunk + (chunk & 1);
    }
    if (!data || channels < 1) return fprintf(stderr, "not a PCM WAV file\n"), 1;

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.1f)) return fprintf(stderr, "bad format\n"), 1;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    /* A Vorbis decoder needs these three headers first and in this order. The flush below forces
       them out so that audio starts on a page of its own. */
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    FILE* out = fopen(argv[2], "wb");
    if (!out) return perror(argv[2]), 1;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        fwrite(page.header, 1, (size_t)page.header_len, out);
        fwrite(page.body, 1, (size_t)page.body_len, out);
    }
    /* A frame is one 2-byte sample for each channel, so 4096 data bytes in stereo are 1024 frames. */
    const long frames = (long)data_bytes / (2 * channels);
    const long step = 1024;
    /* The last round writes no frames, which marks the end of the stream. */
    for (long done = 0;; done += step) {
        /* 2500 frames go in as 1024, 1024, 452 and then 0. */
        long count = frames - done < step ? frames - done : step;
        if (count < 0) count = 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, (int)count);
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c) {
                    /* Samples are interleaved by channel in the file, while the encoder wants one
                       array per channel. The cast to short restores the sign, so 0x8000 becomes
                       -1.0. */
                    const unsigned char* s = data + ((done + i) * channels + c) * 2;
                    buffer[c][i] = (short)read_le(s, 2) / 32768.0f;
                }
        }
        vorbis_analysis_wrote(&dsp, (int)count);
        /* One round of input may complete no block or several, so all that are ready are drained
           before more is written. */
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, NULL);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                /* A page comes out here only when enough packets have gathered or the stream ends;
                   the flush after the loop writes whatever remains. */
                while (ogg_stream_pageout(&stream, &page)) {
                    fwrite(page.header, 1, (size_t)page.header_len, out);
                    fwrite(page.body, 1, (size_t)page.body_len, out);
                }
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) {
        fwrite(page.header, 1, (size_t)page.header_len, out);
        fwrite(page.body, 1, (size_t)page.body_len, out);
    }
    fclose(out);
    /* The block and the analysis state were built on info, so info is cleared after them. */
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    free(wav);
    return 0;
}
