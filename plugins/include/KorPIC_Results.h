// KorPIC_Results.h - the result codes and request numbers of the plug-in container, named once.
// Portable (no Windows headers): the container's platform-free parts use it too.
#ifndef KORPIC_RESULTS_H
#define KORPIC_RESULTS_H

// Result codes of the container (0 is success).
#define KORPIC_OK 0x0u
// Allocate/Attach: no memory for the table, or no table while count > 0;
// SaveToFile by index: the export plug-in's Execute returned false.
#define KORPIC_ERR_FAILED 0x1u
#define KORPIC_ERR_LOAD_LIBRARY 0x1000001u   // Attach: the library does not load
#define KORPIC_ERR_NO_INITPLUGIN 0x1000002u  // Attach: no "InitPlugin" export
#define KORPIC_ERR_INIT_REFUSED 0x1000003u   // Attach: InitPlugin returned false
#define KORPIC_ERR_VERSION 0x1000004u        // Attach: version greater than KorPIC_GetVersion
#define KORPIC_ERR_FLAGS 0x1000005u          // Attach: flags lack the registry's bits
#define KORPIC_ERR_NO_EXECUTE 0x1000006u     // Attach: no "Execute" export
#define KORPIC_ERR_NO_GETINFO 0x1000007u     // Attach: no "GetInfo" export
#define KORPIC_ERR_NOT_FOUND 0x2000001u      // SearchAndAttach: no file matches the pattern
#define KORPIC_ERR_EXECUTE 0x2000002u        // LoadFromFile, SaveToFile by path: Execute failed
#define KORPIC_ERR_INDEX 0x3000001u          // GetInfo: plug-in index out of range
#define KORPIC_ERR_NOT_ANSWERED 0x3000002u   // GetInfo: not answered by the registry itself
#define KORPIC_ERR_UNSUPPORTED 0x4000001u    // by path: no plug-in for the extension; Resize: bpp
#define KORPIC_ERR_ZERO_SIZE 0x4000002u      // Resize: a current or requested size is zero
#define KORPIC_ERR_FLIP_DEPTH 0x4000003u     // VerticalFlip, HorizontalFlip: bpp not supported
#define KORPIC_ERR_PIXEL 0x4000004u          // ChangeColorDepth: a pixel cannot be read/written
#define KORPIC_ERR_NO_PIXELS 0x5000001u      // Resize, flips: the record has no pixel buffer
#define KORPIC_ERR_NO_MEMORY 0x5000002u      // ChangeColorDepth, Resize: no memory for a buffer

// GetInfo request bases: requests below the base go to the plug-in; base, base + 1 and base + 2
// (with index -1) are the registry's own: open-file-dialog filter list, pattern list, extension
// table.
#define KORPIC_IPI_REQUEST_BASE 256
#define KORPIC_IPE_REQUEST_BASE 512
#define KORPIC_IMI_REQUEST_BASE 768
#define KORPIC_REQUEST_FILTER_LIST 0      // + base: "All supported\0*.a;*.b;\0desc\0*.a\0..."
#define KORPIC_REQUEST_PATTERN_LIST 1     // + base: "*.a;*.b;" (no NUL written)
#define KORPIC_REQUEST_EXTENSION_TABLE 2  // + base: 12-byte items {int32 index; char ext[8]}

// Working areas of the registry's own answers.
#define KORPIC_FILTER_LIST_SIZE 16384
#define KORPIC_PATTERN_LIST_SIZE 4096
#define KORPIC_EXTENSIONS_PER_PLUGIN 5  // the extension table holds at most 5 * count items
#define KORPIC_EXTENSION_ITEM_SIZE 12

#endif  // KORPIC_RESULTS_H
