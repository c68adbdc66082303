// The Pictures page: a photo or drawing framed and mapped to the 16 colours by the server,
// seen before and after, saved as a PCX; and fraction pictures made to order.
"use strict";

const BOITE = { largeur: 176, hauteur: 169 };
const NOMS_COULEURS = ["noir", "bleu", "vert", "cyan", "rouge", "magenta", "marron", "gris clair",
  "gris foncé", "bleu clair", "vert clair", "cyan clair", "rouge clair", "magenta clair", "jaune", "blanc"];

const Images = {
  fichier: null,         // the File chosen
  largeur: 0, hauteur: 0,  // of the picture as the browser shows it (upright)
  diffusionChoisie: false, // the teacher changed it: the picture's own guess no longer applies

  etat(id, texte, genre = "") {
    const e = document.getElementById(id);
    e.textContent = texte;
    e.className = genre;
  },

  // Draws a picture of the server ({largeur, hauteur, points, couleurs}) into a canvas.
  dessiner(canvas, image) {
    const octets = Uint8Array.from(atob(image.points), (c) => c.charCodeAt(0));
    const couleurs = image.couleurs.map((c) => [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16)));
    const ctx = canvas.getContext("2d");
    const donnees = ctx.createImageData(image.largeur, image.hauteur);
    for (let i = 0; i < image.largeur * image.hauteur; ++i) {
      const [r, g, b] = couleurs[octets[i] & 15];
      donnees.data.set([r, g, b, 255], i * 4);
    }
    ctx.putImageData(donnees, 0, 0);
  },

  // The part of the picture kept, in thousandths: a region of the box's shape, smaller as
  // the zoom grows, placed by the two sliders.
  region() {
    if (Images.mode() === "ajuster" || !Images.largeur) return { x: 0, y: 0, l: 1000, h: 1000 };
    const w = Images.largeur, h = Images.hauteur, forme = BOITE.largeur / BOITE.hauteur;
    const zoom = Number(document.getElementById("champ-zoom").value) / 100;
    let rw = w / h > forme ? h * forme : w, rh = w / h > forme ? h : w / forme;
    rw /= zoom, rh /= zoom;
    const px = Number(document.getElementById("champ-px").value) / 1000;
    const py = Number(document.getElementById("champ-py").value) / 1000;
    const l = Math.max(1, Math.min(1000, Math.round(rw / w * 1000)));
    const hh = Math.max(1, Math.min(1000, Math.round(rh / h * 1000)));
    return { x: Math.round((1000 - l) * px), y: Math.round((1000 - hh) * py), l, h: hh };
  },

  mode() { return document.querySelector("input[name=cadrage]:checked").value; },

  requete(chemin, nom, remplacer) {
    const r = Images.region();
    const p = new URLSearchParams({ cadrage: Images.mode(), x: r.x, y: r.y, l: r.l, h: r.h,
      fond: document.getElementById("champ-fond").value });
    if (Images.diffusionChoisie) p.set("diffusion", document.getElementById("champ-diffusion").checked ? "oui" : "non");
    if (nom !== undefined) p.set("nom", nom);
    if (remplacer) p.set("remplacer", "oui");
    return chemin + "?" + p.toString();
  },

  async envoyer(adresse) {
    try {
      const reponse = await fetch(adresse, { method: "POST", body: Images.fichier,
                                             headers: { "Content-Type": "application/octet-stream" } });
      let donnees = {};
      try { donnees = await reponse.json(); } catch (e) { donnees = {}; }
      return { ok: reponse.ok, statut: reponse.status, donnees };
    } catch (e) {
      return { ok: false, statut: 0, donnees: { erreur: "L'atelier ne répond plus : il a peut-être été fermé." } };
    }
  },

  // The frame over the "before" picture shows the region kept.
  montrerZone() {
    const zone = document.getElementById("zone");
    const r = Images.region();
    zone.hidden = Images.mode() === "ajuster";
    Object.assign(zone.style, { left: r.x / 10 + "%", top: r.y / 10 + "%", width: r.l / 10 + "%", height: r.h / 10 + "%" });
    document.getElementById("valeur-zoom").textContent = "× " + (Number(document.getElementById("champ-zoom").value) / 100).toFixed(1);
  },

  async apercu() {
    if (!Images.fichier) return;
    Images.montrerZone();
    const r = await Images.envoyer(Images.requete("/api/image/apercu"));
    const constats = document.getElementById("constats-fichier");
    constats.replaceChildren();
    if (!r.ok) {
      constats.append(Atelier.element("li", { texte: r.donnees.erreur || "image illisible" }));
      document.getElementById("reglages").hidden = true;
      return;
    }
    document.getElementById("reglages").hidden = false;
    if (!Images.diffusionChoisie) document.getElementById("champ-diffusion").checked = r.donnees.diffusion;
    document.getElementById("infos-avant").textContent = r.donnees.format + ", " + r.donnees.largeurFichier +
      " × " + r.donnees.hauteurFichier + " points" + (r.donnees.photo ? " (une photo)" : " (un dessin)");
    Images.dessiner(document.getElementById("apres"), r.donnees);
    Images.etat("etat-photo", "");
  },

  choisir(fichier) {
    if (!fichier) return;
    Images.fichier = fichier;
    Images.diffusionChoisie = false;
    Images.largeur = Images.hauteur = 0;
    for (const [id, v] of [["champ-zoom", 100], ["champ-px", 500], ["champ-py", 500]]) document.getElementById(id).value = v;
    const avant = document.getElementById("avant");
    if (avant.src) URL.revokeObjectURL(avant.src);
    avant.onload = () => {
      Images.largeur = avant.naturalWidth;
      Images.hauteur = avant.naturalHeight;
      Images.apercu();
    };
    // A picture the browser cannot show (HEIC) is still sent: the server says why it is refused.
    avant.onerror = () => Images.apercu();
    avant.src = URL.createObjectURL(fichier);
    const nom = document.getElementById("champ-nom-photo");
    if (!nom.value) nom.value = fichier.name.replace(/\.[^.]*$/, "").normalize("NFD")
      .replace(/[^A-Za-z0-9_-]/g, "").slice(0, 8);
  },

  async enregistrerPhoto(remplacer = false) {
    const nom = document.getElementById("champ-nom-photo").value.trim();
    const liste = document.getElementById("constats-nom-photo");
    liste.replaceChildren();
    const r = await Images.envoyer(Images.requete("/api/image", nom, remplacer));
    if (r.statut === 409 && confirm(r.donnees.erreur + ". Remplacer ?")) return Images.enregistrerPhoto(true);
    if (!r.ok) {
      liste.append(Atelier.element("li", { texte: r.donnees.erreur || "pas enregistré" }));
      Images.etat("etat-photo", "Pas enregistré.", "erreur");
      return;
    }
    Images.etat("etat-photo", "Image « " + r.donnees.nom + " » enregistrée dans vos exercices.", "ok");
  },

  // ---- Fraction pictures made to order

  formes: [],

  commande() {
    const valeur = (id) => Number(document.getElementById(id).value);
    return { forme: document.getElementById("champ-forme").value, parts: valeur("champ-parts"),
             colories: valeur("champ-colories"), touts: valeur("champ-touts"), lignes: valeur("champ-lignes"),
             couleur: valeur("champ-couleur") };
  },

  async figure() {
    const c = Images.commande();
    const forme = Images.formes.find((f) => f.cle === c.forme);
    document.getElementById("bloc-lignes").hidden = c.forme !== "quadrillage";
    document.getElementById("bloc-touts").hidden = !forme || forme.toutsMax < 2;
    if (forme && forme.toutsMax < 2) c.touts = 1;
    if (c.forme !== "quadrillage") c.lignes = 1;
    const liste = document.getElementById("constats-figure");
    liste.replaceChildren();
    const r = await Atelier.api("/api/figure/apercu", c);
    const fraction = document.getElementById("fraction-figure");
    if (!r.ok) {
      liste.append(Atelier.element("li", { texte: r.donnees.erreur || "forme impossible" }));
      fraction.textContent = "";
      return;
    }
    fraction.textContent = "Fraction coloriée : " + c.colories + "/" + c.parts;
    Images.dessiner(document.getElementById("figure"), r.donnees);
    const nom = document.getElementById("champ-nom-figure");
    if (!nom.dataset.change) nom.value = (c.forme.slice(0, 4) + c.colories + "x" + c.parts).slice(0, 8);
  },

  async enregistrerFigure(remplacer = false) {
    const liste = document.getElementById("constats-nom-figure");
    liste.replaceChildren();
    const c = Images.commande();
    if (c.forme !== "quadrillage") c.lignes = 1;
    const r = await Atelier.api("/api/figure", { ...c, nom: document.getElementById("champ-nom-figure").value.trim(), remplacer });
    if (r.statut === 409 && confirm(r.donnees.erreur + ". Remplacer ?")) return Images.enregistrerFigure(true);
    if (!r.ok) {
      liste.append(Atelier.element("li", { texte: r.donnees.erreur || "pas enregistré" }));
      Images.etat("etat-figure", "Pas enregistré.", "erreur");
      return;
    }
    Images.etat("etat-figure", "Image « " + r.donnees.nom + " » enregistrée dans vos exercices.", "ok");
  },

  async demarrer() {
    const fond = document.getElementById("champ-fond");
    NOMS_COULEURS.forEach((nom, i) => fond.append(Atelier.element("option", { value: i, texte: nom })));
    fond.value = "15";
    const plusTard = Atelier.plusTard(Images.apercu, 200);
    document.getElementById("champ-fichier").addEventListener("change", (e) => Images.choisir(e.target.files[0]));
    const depot = document.getElementById("depot");
    depot.addEventListener("dragover", (e) => { e.preventDefault(); depot.classList.add("survol"); });
    depot.addEventListener("dragleave", () => depot.classList.remove("survol"));
    depot.addEventListener("drop", (e) => {
      e.preventDefault();
      depot.classList.remove("survol");
      Images.choisir(e.dataTransfer.files[0]);
    });
    for (const id of ["champ-zoom", "champ-px", "champ-py"])
      document.getElementById(id).addEventListener("input", () => { Images.montrerZone(); plusTard(); });
    for (const radio of document.querySelectorAll("input[name=cadrage]"))
      radio.addEventListener("change", () => {
        document.getElementById("reglages-recadrer").hidden = Images.mode() === "ajuster";
        document.getElementById("reglages-ajuster").hidden = Images.mode() !== "ajuster";
        Images.apercu();
      });
    fond.addEventListener("change", Images.apercu);
    document.getElementById("champ-diffusion").addEventListener("change", () => {
      Images.diffusionChoisie = true;
      Images.apercu();
    });
    document.getElementById("enregistrer-photo").addEventListener("click", () => Images.enregistrerPhoto());
    // The frame is moved by dragging it over the picture.
    const cadre = document.getElementById("cadre-avant");
    let glisse = null;
    cadre.addEventListener("pointerdown", (e) => {
      if (Images.mode() === "ajuster") return;
      glisse = { x: e.clientX, y: e.clientY, px: Number(document.getElementById("champ-px").value),
                 py: Number(document.getElementById("champ-py").value) };
      cadre.setPointerCapture(e.pointerId);
    });
    cadre.addEventListener("pointermove", (e) => {
      if (!glisse) return;
      const boite = cadre.getBoundingClientRect(), r = Images.region();
      const libreX = boite.width * (1000 - r.l) / 1000, libreY = boite.height * (1000 - r.h) / 1000;
      if (libreX > 0) document.getElementById("champ-px").value = Math.min(1000, Math.max(0, glisse.px + (e.clientX - glisse.x) / libreX * 1000));
      if (libreY > 0) document.getElementById("champ-py").value = Math.min(1000, Math.max(0, glisse.py + (e.clientY - glisse.y) / libreY * 1000));
      Images.montrerZone();
      plusTard();
    });
    cadre.addEventListener("pointerup", () => { glisse = null; });

    const reponse = await Atelier.api("/api/figure/formes");
    if (!reponse.ok) return;
    Images.formes = reponse.donnees.formes;
    const forme = document.getElementById("champ-forme");
    for (const f of Images.formes) forme.append(Atelier.element("option", { value: f.cle, texte: f.nom }));
    const couleur = document.getElementById("champ-couleur");
    couleur.append(Atelier.element("option", { value: 0, texte: "celle de la forme" }));
    for (const c of reponse.donnees.couleurs)
      couleur.append(Atelier.element("option", { value: c.indice, texte: NOMS_COULEURS[c.indice] }));
    const plusTardFigure = Atelier.plusTard(Images.figure, 150);
    for (const id of ["champ-forme", "champ-parts", "champ-colories", "champ-touts", "champ-lignes", "champ-couleur"])
      document.getElementById(id).addEventListener("input", plusTardFigure);
    document.getElementById("champ-nom-figure").addEventListener("input", (e) => { e.target.dataset.change = "1"; });
    document.getElementById("form-figure").addEventListener("submit", (e) => { e.preventDefault(); Images.enregistrerFigure(); });
    Images.figure();
  },
};

document.addEventListener("DOMContentLoaded", Images.demarrer);
