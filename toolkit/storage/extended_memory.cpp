/*
 * Gives access to extended memory through the XMS driver. The query, allocation, release and move
 * functions each fill an XmsRecord and pass it to XmsCall, which finds the driver, makes the call,
 * copies the registers back and sets xmsError. That variable is shared and rewritten by the next
 * call, so read it before calling again.
 */
#include "toolkit/storage/extended_memory.h"

#include "platform/text/cp437.h"
#include "platform/xms/xms.h"

namespace tk {

uint8_t xmsError = 0;

namespace {
bool driverFound = false;
}  // namespace

bool XmsPresent() {
  // Only a found driver is remembered; while there is none, each call asks again.
  if (driverFound) return true;
  if (!xms::Installed()) return false;
  driverFound = true;
  xmsError = 0;
  return true;
}

void XmsReset() {
  driverFound = false;
  xmsError = 0;
}

void XmsCall(uint8_t function, XmsRecord& record) {
  xms::Registers r{record.ax, record.bx, record.dx, record.move};
  if (XmsPresent()) {
    xms::Call(function, r);
  } else {
    // The missing driver is answered like a refused call, so callers need no separate path for it.
    r.ax = 0;
    r.bx = xms::kNotImplemented;
  }
  record.ax = r.ax;
  record.bx = r.bx;
  record.dx = r.dx;
  // Both tests are needed: AX may be 0 without an error code in BX, and BX may hold other data
  // after a success.
  xmsError = record.ax == 0 && record.bx >= 0x80 ? uint8_t(record.bx) : 0;
}

XmsFreeSpace XmsQueryFree() {
  XmsRecord r;
  XmsCall(0x08, r);
  return {r.ax, r.dx};
}

// Asking first keeps xmsError untouched when there is no driver.
uint16_t XmsFreeKb() { return XmsPresent() ? XmsQueryFree().total : 0; }

uint16_t XmsAlloc(uint16_t kb) {
  XmsRecord r;
  r.dx = kb;
  XmsCall(0x09, r);
  // DX went in as the requested size, so it is taken as a handle only after AX reports success.
  return r.ax ? r.dx : 0;
}

void XmsFree(uint16_t handle) {
  XmsRecord r;
  r.dx = handle;
  XmsCall(0x0A, r);
}

void XmsMove(uint16_t srcHandle, uintptr_t srcOffset, uint16_t dstHandle, uintptr_t dstOffset,
             uint32_t words) {
  xms::MoveBlock move;
  // The driver counts bytes: 1024 words give 2048.
  move.length = words * 2;
  move.sourceHandle = srcHandle;
  move.sourceOffset = srcOffset;
  move.destHandle = dstHandle;
  move.destOffset = dstOffset;
  XmsRecord r;
  r.move = &move;
  XmsCall(0x0B, r);
}

Str XmsErrorText(uint8_t code) {
  switch (code) {
    case 0x80: return Str("Fonction appelée inconnue."_cp);
    case 0x81: return Str("Ram disk VDISK détecté."_cp);
    case 0x82: return Str("Erreur sur canal d'adresses A20."_cp);
    case 0x8E: return Str("Erreur générale du pilote."_cp);
    case 0x8F: return Str("Erreur irratrapable."_cp);
    case 0xA0: return Str("Plus de mémoire étendue disponible."_cp);
    case 0xA1: return Str("Tous les Handles sont pris."_cp);
    case 0xA2: return Str("Identificateur invalide."_cp);
    case 0xA3: return Str("Identificateur source invalide."_cp);
    case 0xA4: return Str("Décalage source invalide."_cp);
    case 0xA5: return Str("Identificateur destination invalide."_cp);
    case 0xA6: return Str("Décalage destination invalide."_cp);
    case 0xA7: return Str("Longueur invalide pour fonction Move."_cp);
    case 0xA8: return Str("Recouvrement interdit."_cp);
    case 0xA9: return Str("Erreur de parité."_cp);
    case 0xAA: return Str("UMB pas bloqué."_cp);
    case 0xAB: return Str("UMB encore bloqué."_cp);
    case 0xAC: return Str("Débordement du compteur de blocage."_cp);
    case 0xAD: return Str("L'UMB ne peut pas être bloqué."_cp);
    case 0xB0: return Str("Plus petit UMB disponible."_cp);
    case 0xB1: return Str("Plus d'UMB disponible."_cp);
    case 0xB2: return Str("Adresse du segment UMB invalide."_cp);
    default: return Str();
  }
}

}  // namespace tk
