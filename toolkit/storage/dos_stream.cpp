/*
 * Wraps an operating-system file handle as a stream. The constructor expands the name, keeps its
 * parts and opens or creates the file; the other operations use the handle it obtained, and the
 * destructor closes it. System error codes go through Error, which keeps the first one, and
 * ErrorText turns that code into words. Once status is set, the position, size, transfer and
 * truncation methods return without calling the system.
 */
#include "toolkit/storage/dos_stream.h"

#include <string>

#include "platform/dos/errors.h"
#include "platform/dos/handles.h"
#include "platform/dos/paths.h"
#include "platform/text/cp437.h"

namespace tk {

Str DosErrorText(uint16_t code) {
  static constexpr std::string_view kTexts[] = {
      {},
      "Numéro de fonction invalide."_cp,
      "Fichier non trouvé."_cp,
      "Chemin non trouvé."_cp,
      "Trop de fichiers ouverts."_cp,
      "Accès refusé."_cp,
      "Handle incorrect."_cp,
      "Bloc de contrôle mémoire détruit."_cp,
      "Mémoire insuffisante."_cp,
      "Adresse de zone incorrecte."_cp,
      "Mauvais environnement."_cp,
      "Format incorrect."_cp,
      "Code d'accès incorrect."_cp,
      "Donnée incorrecte."_cp,
      {},
      "Référence de disque incorrecte."_cp,
      "Tentative de destruction du répertoire courant."_cp,
      "Périphériques différents."_cp,
      "Plus de fichiers."_cp,
      "Disque protégé contre l'écriture."_cp,
      "Unité inconnue."_cp,
      "Disque pas prêt."_cp,
      "Commande incorrecte."_cp,
      "Erreur de mémoire."_cp,
      "Longueur de structure incorrecte."_cp,
      "Erreur de positionnement du pointeur de fichier."_cp,
      "Disque non formaté."_cp,
      "Secteur non trouvé."_cp,
      "Plus de papier dans l'imprimante."_cp,
      "Erreur d'écriture."_cp,
      "Erreur de lecture."_cp,
      "Erreur liée au matériel."_cp,
  };
  // The code is the index into the table, so the empty places at 0 and 14 must stay to keep later
  // texts aligned: code 15 gives "Référence de disque incorrecte."
  return code < std::size(kTexts) ? Str(kTexts[code]) : Str();
}

DosStream::DosStream(std::string_view fileName, uint16_t mode) {
  // The whole name is used: Linux paths are longer than the PC's 79 characters, and a cut
  // name would open another file. Names keep their case.
  std::string full = dos::FullPath(fileName);
  dos::PathParts parts = dos::SplitPath(full);
  dirPart = parts.dir;
  namePart = parts.name;
  extPart = parts.ext;
  int code;
  switch (mode) {
    case kOpenRead: code = dos::Open(full, dos::Access::Read, handle); break;
    case kOpenWrite: code = dos::Open(full, dos::Access::Write, handle); break;
    case kOpenReadWrite: code = dos::Open(full, dos::Access::ReadWrite, handle); break;
    default:
      // The high byte selects the function. 0x3C01 still creates, since the low byte is ignored
      // here; 0x3D05 is an open with an unknown access code; 0x4000 is an unknown function.
      if ((mode >> 8) == 0x3C) code = dos::Create(full, handle);
      else if ((mode >> 8) == 0x3D) code = dos::kInvalidAccessCode;
      else code = dos::kInvalidFunction;
  }
  if (code != 0) Error(kInitError, uint16_t(code));
}

DosStream::~DosStream() {
  if (handle != 0) {
    int code = dos::Close(handle);
    if (code != 0) Error(kOtherError, uint16_t(code));
  }
}

Str DosStream::ErrorText() {
  Str text = Stream::ErrorText();
  // Stream's own details, such as 4095, lie beyond the DOS table and add nothing here, so their
  // text does not appear twice.
  text.Append(DosErrorText(errorInfo));
  return text;
}

int32_t DosStream::GetPos() {
  if (status != 0) return -1;
  int32_t pos = 0;
  // Moving by 0 from the current place leaves the position unchanged and reports it.
  int code = dos::Seek(handle, 0, dos::Origin::Current, pos);
  if (code == 0) return pos;
  Error(kOtherError, uint16_t(code));
  return -1;
}

int32_t DosStream::GetSize() {
  if (status != 0) return 0;
  int32_t size = 0;
  int code = dos::FileSize(handle, size);
  if (code == 0) return size;
  Error(kOtherError, uint16_t(code));
  return 0;
}

void DosStream::Read(void* buffer, uint32_t count) {
  if (status != 0) return;
  uint32_t done;
  // `done` is not passed on: a caller that needs to know how much arrived must compare positions
  // or sizes.
  int code = dos::Read(handle, buffer, count, done);
  if (code != 0) Error(kReadError, uint16_t(code));
}

void DosStream::Seek(int32_t pos) {
  if (status != 0) return;
  int32_t at;
  // The clamp turns -7 into 0 before the system sees it; `at` receives the resulting position,
  // which is not needed here.
  int code = dos::Seek(handle, pos < 0 ? 0 : pos, dos::Origin::Start, at);
  if (code != 0) Error(kOtherError, uint16_t(code));
}

void DosStream::Truncate() {
  if (status != 0) return;
  int code = dos::Truncate(handle);
  if (code != 0) Error(kWriteError, uint16_t(code));
}

void DosStream::Write(const void* buffer, uint32_t count) {
  if (status != 0) return;
  uint32_t done;
  int code = dos::Write(handle, buffer, count, done);
  if (code != 0) Error(kWriteError, uint16_t(code));
}

}  // namespace tk
