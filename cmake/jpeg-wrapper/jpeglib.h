// NOTE: JUCE includes <jpeglib.h> inside its own namespace and then names jpeglibNamespace::boolean.
// With mingw, windows.h has already declared ::boolean, so libjpeg skips its own typedef and the
// namespaced name does not exist. Declaring the same type here, inside JUCE's namespace, fixes it
// without changing the ABI (libjpeg's boolean is an unsigned char on Windows too).
typedef unsigned char boolean;
#include_next <jpeglib.h>
