/* bass.h — the audio library's public interface: open the output, create a channel from a file,
 * a URL or a tracker module, play it, stop it, close everything. Plain C, one calling convention
 * (WINAPI), exported under undecorated names: bass.dll on Windows, libbass.so on Linux. Handles
 * are nonzero 32-bit values; a failing call returns 0/FALSE and leaves its reason for
 * BASS_ErrorGetCode on the calling thread. */
#ifndef BASS_H
#define BASS_H

#include <stdint.h>

#ifdef _WIN32
#include <windows.h>
#else
typedef uint32_t DWORD;
typedef int BOOL;
typedef void* HWND;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#endif

#ifndef BASSDEF
#ifdef _WIN32
#ifdef BASS_BUILDING
#define BASSDEF(type) __declspec(dllexport) type WINAPI
#else
#define BASSDEF(type) __declspec(dllimport) type WINAPI
#endif
#else
#define BASSDEF(type) __attribute__((visibility("default"))) type
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t QWORD;
typedef DWORD HSTREAM; /* a sample stream (file or URL) */
typedef DWORD HMUSIC;  /* a tracker module */
typedef DWORD HCHANNEL;

/* Channel flags */
#define BASS_SAMPLE_LOOP 0x4 /* loop the stream (and the music) at its end */
#define BASS_MUSIC_LOOP BASS_SAMPLE_LOOP
#define BASS_MUSIC_RAMPS 0x400     /* ramp volume changes, no clicks */
#define BASS_MUSIC_PRESCAN 0x20000 /* compute the music's length while loading */

/* Error codes (BASS_ErrorGetCode) */
#define BASS_OK 0
#define BASS_ERROR_MEM 1       /* out of memory */
#define BASS_ERROR_FILEOPEN 2  /* the file or URL could not be opened */
#define BASS_ERROR_DRIVER 3    /* the output device could not be opened */
#define BASS_ERROR_HANDLE 5    /* not a valid handle */
#define BASS_ERROR_FORMAT 6    /* the output format is not supported */
#define BASS_ERROR_INIT 8      /* BASS_Init has not succeeded */
#define BASS_ERROR_ALREADY 14  /* already initialised */
#define BASS_ERROR_ILLPARAM 20 /* an argument is invalid */
#define BASS_ERROR_DEVICE 23   /* no such output device */
#define BASS_ERROR_NONET 32    /* no internet connection */
#define BASS_ERROR_FILEFORM 41 /* the content is not a supported format */
#define BASS_ERROR_CODEC 44    /* no codec for the content (MP3 decoder missing) */
#define BASS_ERROR_UNKNOWN (-1)

/* Download callback of BASS_StreamCreateURL (accepted, never called: the file is fetched whole). */
typedef void(
#ifdef _WIN32
    CALLBACK
#endif
        DOWNLOADPROC)(const void* buffer, DWORD length, void* user);

/* device -1: the default output; 1..n: output n (on Linux only 1, the default output again).
 * freq: output rate in Hz. flags, win, dsguid: unused. No output device: BASS_ERROR_DEVICE. */
BASSDEF(BOOL) BASS_Init(int device, DWORD freq, DWORD flags, HWND win, const void* dsguid);
/* Stops every channel, frees them, ends the mixing thread and closes the device. */
BASSDEF(BOOL) BASS_Free(void);
BASSDEF(int) BASS_ErrorGetCode(void);

/* MP3 (MPEG-1/2/2.5 layer 3) or RIFF WAVE PCM, found from the content. mem must be FALSE;
 * file is a char path; offset/length select a region (length 0: to the end). */
BASSDEF(HSTREAM)
BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
/* http:// or https:// only: downloads the whole file, then plays it like a file stream. On
 * Linux no URL is fetched: BASS_ERROR_FILEOPEN. */
BASSDEF(HSTREAM)
BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DOWNLOADPROC* proc, void* user);
/* ProTracker MOD (M.K., M!K!, FLT4, 4CHN/6CHN/8CHN, FLT8, CD81, OCTA). freq 1: the output rate. */
BASSDEF(HMUSIC)
BASS_MusicLoad(BOOL mem, const void* file, QWORD offset, DWORD length, DWORD flags, DWORD freq);

/* restart TRUE: from the beginning; FALSE: from where it stopped (an ended channel restarts). */
BASSDEF(BOOL) BASS_ChannelPlay(DWORD handle, BOOL restart);
BASSDEF(BOOL) BASS_ChannelStop(DWORD handle);

#ifdef __cplusplus
}
#endif

#endif /* BASS_H */
