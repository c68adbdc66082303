#!/usr/bin/python3
"""The workshop in a real browser: Debian's chromium, driven by chromium-driver through
python3-selenium, as a teacher uses it with the keyboard. A 12-pair exercise and a
3-exercise series are typed into the page and saved; then the real programs, started as
the menu starts them (--classe) on that class folder, list the new exercise and show its
pairs, and accept the series' expected answers.

  atelier_browser_test.py BIN_DIR     (BIN_DIR: the folder of atelier, trialien, fraction)

With ATELIER_CAPTURES=DIR, the pages are also saved there as PNG screenshots.
"""
import glob
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import struct
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

BIN = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
CAPTURES = os.environ.get("ATELIER_CAPTURES")
WAIT = 20  # seconds, for anything the page does

PAIRS = [(f"{n}x7", str(7 * n)) for n in range(1, 13)]
# The series takes the photo imported and the fraction picture made to order on the
# Pictures page (test_1b) beside a bundled picture.
SERIES = [("maphoto.pcx", "Quelle part est coloriée ?", "1", "2"),
          ("f02.pcx", "Et sur cette bande ?", "1", "4"),
          ("disq3x4.pcx", "Et sur ce disque ?", "3", "4")]


def photo_png(path, width=1200, height=900):
    """A photo as a phone would take one of a half-coloured card: shades and grain, in PNG
    (the page sends it as it is; the server's tests cover the JPEG path)."""
    seed = 7
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            grain = (seed >> 16) % 40 - 20
            if x < width // 2:
                r, g, b = 150 + 90 * y // height, 40 + 120 * x // width, 30 + 60 * y // height
            else:
                r, g, b = 235 - 40 * x // width, 230 - 60 * y // height, 200
            rows += bytes(max(0, min(255, c + grain)) for c in (r, g, b))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def pupil_header(surname, first, klass):
    """A score file's 53-byte header: three counted texts of 20, 20 and 10 characters."""
    out = b""
    for text, size in ((surname, 20), (first, 20), (klass, 10)):
        data = text.encode("ascii")
        out += bytes([len(data)]) + data + b"\0" * (size - len(data))
    return out


def run_in_class(program, args, classe, script, seed=1):
    """A program of the suite started as the menu starts it (--classe, the class folder
    named by EXERCICES_CLASSE), headless with a script, from a folder of its own; the
    script's dump files (absolute paths) are read back."""
    elsewhere = tempfile.mkdtemp(prefix="ailleurs-", dir=os.path.dirname(classe))
    script_file = os.path.join(elsewhere, "script.txt")
    with open(script_file, "w", encoding="utf-8") as f:
        f.write(script)
    env = dict(os.environ, EXERCICES_CLASSE=classe)
    r = subprocess.run([os.path.join(BIN, program), f"--script={script_file}", f"--seed={seed}", "--classe"] + args,
                       cwd=elsewhere, env=env, capture_output=True, text=True, timeout=60)
    dumps = {}
    for name in re.findall(r"^dump (\S+)$", script, re.M):
        with open(name, encoding="utf-8") as f:
            dumps[os.path.basename(name)] = json.load(f)
    return r, dumps


def texts(dump):
    out = []
    for v in dump["views"]:
        for key in ("text", "caption", "message", "title"):
            if key in v:
                out.append(v[key])
        out.extend(v.get("lines", []))
    return out


class Atelier(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="atelier-navigateur-")
        cls.classe = os.path.join(cls.dir, "Classe")
        os.mkdir(cls.classe)
        cls.tmp = os.path.join(cls.dir, "tmp")
        os.mkdir(cls.tmp)
        cls.server = subprocess.Popen([os.path.join(BIN, "atelier"), cls.classe, "--sans-navigateur"],
                                      env=dict(os.environ, TMPDIR=cls.tmp),
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        first = cls.server.stdout.readline()
        match = re.search(r"(http://127\.0\.0\.1:\d+/\?cle=[0-9a-f]+)", first)
        assert match, first
        cls.address = match.group(1)
        cls.base = cls.address.split("/?")[0]
        options = webdriver.ChromeOptions()
        for arg in ("--headless=new", "--disable-gpu", "--no-first-run", "--window-size=1400,1000",
                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                    "--lang=fr", f"--user-data-dir={os.path.join(cls.dir, 'profil')}"):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.binary_location = "/usr/bin/chromium"
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.set_page_load_timeout(WAIT)
        # As xdg-open gives it to the browser: a page of a private folder that leads to the
        # secret address (which so shows on no command line).
        openers = glob.glob(os.path.join(cls.tmp, "atelier-ouvrir-*", "ouvrir.html"))
        assert len(openers) == 1, openers
        cls.opener = openers[0]
        assert stat.S_IMODE(os.stat(os.path.dirname(cls.opener)).st_mode) == 0o700
        cls.driver.get("file://" + cls.opener)
        WebDriverWait(cls.driver, WAIT).until(lambda d: d.current_url == cls.base + "/", "the workshop's page")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        if cls.server.poll() is None:
            cls.server.terminate()
            cls.server.wait(10)
        shutil.rmtree(cls.dir, ignore_errors=True)

    # Helpers -------------------------------------------------------------------------
    def wait(self, condition, what):
        return WebDriverWait(self.driver, WAIT).until(lambda d: condition(d), message=what)

    def field(self, ident):
        return self.driver.find_element(By.ID, ident)

    def keys(self, *keys):
        """Typed where the focus is, as a teacher types."""
        self.driver.switch_to.active_element.send_keys(*keys)

    def notices(self, field):
        return [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, f"#constats-{field} li")]

    def wait_preview(self, ident):
        self.wait(lambda d: d.execute_script(
            "const i = document.getElementById(arguments[0]);"
            "return i.complete && i.naturalWidth === 640 && i.src.startsWith('blob:');", ident),
            f"the preview {ident}")

    def capture(self, name):
        if CAPTURES:
            os.makedirs(CAPTURES, exist_ok=True)
            height = self.driver.execute_script(
                "window.scrollTo(0, 0); return Math.max(document.body.scrollHeight,"
                " document.documentElement.scrollHeight)")
            self.driver.set_window_size(1400, max(1000, min(height + 140, 6000)))
            self.driver.save_screenshot(os.path.join(CAPTURES, name))
            self.driver.set_window_size(1400, 1000)

    # The teacher's journey -------------------------------------------------------------
    def test_1_matching_exercise_typed_saved_and_played(self):
        d = self.driver
        d.get(self.base + "/")
        self.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#liste-exercice tbody tr"), "the list")
        self.assertIn("tables", self.field("liste-exercice").text)
        self.capture("exercices.png")
        self.field("nouvel-exercice").click()
        self.wait(lambda d: d.switch_to.active_element.get_attribute("id") == "champ-nom", "focus on the name")
        self.keys("fois7", Keys.ENTER)
        for n, (left, right) in enumerate(PAIRS):
            self.keys(left, Keys.ENTER, right)
            if n + 1 < len(PAIRS):
                self.keys(Keys.ENTER)
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#paires tbody tr")), 12)
        # Reordered and removed with the keyboard, the focus staying on the moved pair.
        value = lambda n, side: self.field(f"champ-paire-{n}-{side}").get_attribute("value")
        button = lambda label: d.find_element(By.CSS_SELECTOR, f"button[aria-label='{label}']")
        button("Descendre la paire 1").send_keys(Keys.ENTER)
        self.assertEqual((value(1, "gauche"), value(2, "gauche")), ("2x7", "1x7"))
        self.assertEqual(d.switch_to.active_element.get_attribute("aria-label"), "Descendre la paire 2")
        self.keys(Keys.SHIFT, Keys.TAB, Keys.ENTER)  # "Monter la paire 2", just before it
        self.assertEqual((value(1, "gauche"), value(2, "gauche")), ("1x7", "2x7"))
        self.field("ajouter-paire").send_keys(Keys.ENTER)
        self.keys("de trop")
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#paires tbody tr")), 13)
        button("Supprimer la paire 13").send_keys(Keys.ENTER)
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#paires tbody tr")), 12)
        self.assertEqual(value(12, "droite"), "84")
        # A text the pupil would not see as written: its notice is beside it, in verifie's words.
        self.field("champ-paire-3-gauche").send_keys(" fois")
        self.wait(lambda d: any("les blancs sont enlevés" in t for t in self.notices("paire-3-gauche")),
                  "the notice about blanks beside pair 3")
        self.capture("exercice-constats.png")
        self.field("champ-paire-3-gauche").send_keys(Keys.BACKSPACE * 5)
        self.wait(lambda d: not self.notices("paire-3-gauche"), "the notice gone")
        # No help page yet: verifie's "pas de fichier d'aide" stands beside the help.
        self.assertTrue(any("pas de fichier d'aide" in t for t in self.notices("aide")))
        self.field("ajouter-page").send_keys(Keys.ENTER)
        self.keys("Relie chaque calcul a son resultat.")
        self.wait(lambda d: not self.notices("aide") and not self.notices("paires"), "no notice left")
        self.wait_preview("apercu")
        first = self.field("apercu").get_attribute("src")
        self.field("autre-tirage").send_keys(Keys.ENTER)
        self.wait(lambda d: self.field("apercu").get_attribute("src") != first, "another draw")
        self.wait_preview("apercu")
        self.assertIn("Tirage n° 2", self.field("legende-apercu").text)
        self.keys(Keys.CONTROL, "s")
        self.wait(lambda d: "Enregistré" in self.field("etat").text, "saved")
        self.capture("exercice.png")
        saved = os.path.join(self.classe, "Exercices", "fois7.fac")
        self.assertTrue(os.path.isfile(saved))
        self.assertTrue(os.path.isfile(os.path.join(self.classe, "Exercices", "fois7.hlp")))

        # verifie finds nothing to say about it.
        r = subprocess.run([os.path.join(BIN, "verifie"), saved], capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

        # trialien started from the menu lists it among the exercises, and its board shows
        # the new pairs.
        self.register("LEON")
        pages = "".join(f"dump {self.dir}/page{p}.json\nkey PgDn\nwait 1\n" for p in range(5))
        r, dumps = run_in_class("trialien", ["LEON"], self.classe, pages)
        listed = []
        for p in range(5):
            for view in dumps[f"page{p}.json"]["views"]:
                if view["type"] == "FileList":
                    listed += [line for line in view.get("lines", []) if line not in listed]
        names = [line.split()[0] for line in listed if line.strip()]
        self.assertIn("fois7.fac", names, listed)
        choose = "key Down\n" * names.index("fois7.fac") + f"key Enter\nwait 5\ndump {self.dir}/plateau.json\n"
        r, dumps = run_in_class("trialien", ["LEON"], self.classe, choose)
        shown = texts(dumps["plateau.json"])
        on_board = [p for p in PAIRS if p[0] in shown and p[1] in shown]
        self.assertEqual(len(on_board), 10, shown)

    def test_1b_photo_imported_and_fraction_picture_made(self):
        d = self.driver
        photo = os.path.join(self.dir, "photo-telephone.png")
        photo_png(photo)
        d.get(self.base + "/images.html")
        self.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#champ-forme option"), "the shapes")
        self.field("champ-fichier").send_keys(photo)
        self.wait(lambda d: "PNG, 1200 × 900 points (une photo)" in self.field("infos-avant").text, "the photo read")
        self.assertTrue(self.field("champ-diffusion").is_selected(), "a photo: error diffusion on")
        drawn = "return document.getElementById(arguments[0]).getContext('2d').getImageData(0, 0, 176, 169).data.join(',')"
        first = d.execute_script(drawn, "apres")
        # Zoomed in with the keyboard: another framing, another picture.
        self.field("champ-zoom").send_keys(Keys.RIGHT * 10)
        self.wait(lambda d: d.execute_script(drawn, "apres") != first, "the picture framed again")
        self.capture("images.png")
        name = self.field("champ-nom-photo")
        name.send_keys(Keys.CONTROL, "a")
        name.send_keys("maphoto")
        self.field("enregistrer-photo").send_keys(Keys.ENTER)
        self.wait(lambda d: "enregistrée" in self.field("etat-photo").text, "the photo saved")
        self.assertTrue(os.path.isfile(os.path.join(self.classe, "Exercices", "maphoto.pcx")))
        # A file that is no picture is told in French.
        text = os.path.join(self.dir, "notes.txt")
        with open(text, "w") as f:
            f.write("pas une image")
        self.field("champ-fichier").send_keys(text)
        self.wait(lambda d: any("n'est pas une image" in t for t in self.notices("fichier")), "the French refusal")

        # A disc in 4 parts, 3 coloured, light red.
        Select(self.field("champ-forme")).select_by_value("disque")
        for ident, value in (("champ-parts", "4"), ("champ-colories", "3")):
            self.field(ident).send_keys(Keys.CONTROL, "a")
            self.field(ident).send_keys(value)
        Select(self.field("champ-couleur")).select_by_value("12")
        self.wait(lambda d: self.field("fraction-figure").text == "Fraction coloriée : 3/4", "the figure drawn")
        self.wait(lambda d: self.field("champ-nom-figure").get_attribute("value") == "disq3x4", "its name")
        self.capture("figure.png")
        self.field("champ-nom-figure").send_keys(Keys.ENTER)
        self.wait(lambda d: "enregistrée" in self.field("etat-figure").text, "the figure saved")
        self.assertTrue(os.path.isfile(os.path.join(self.classe, "Exercices", "disq3x4.pcx")))
        # Too many parts for a disc: the library's words beside the form.
        self.field("champ-parts").send_keys(Keys.CONTROL, "a")
        self.field("champ-parts").send_keys("40")
        self.wait(lambda d: any("disque" in t for t in self.notices("figure")), "the refusal of 40 parts")

    def test_2_series_typed_saved_and_played(self):
        d = self.driver
        d.get(self.base + "/")
        self.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#liste-serie tbody tr"), "the list")
        self.field("nouvelle-serie").click()
        self.wait(lambda d: d.switch_to.active_element.get_attribute("id") == "champ-nom", "focus on the name")
        self.keys("MASERIE")
        for n, (picture, question, num, den) in enumerate(SERIES, start=1):
            if n > 1:
                self.field("ajouter-exercice").send_keys(Keys.ENTER)
                self.wait(lambda d: d.switch_to.active_element.get_attribute("id") == f"champ-exercice-{n}-image",
                          "focus on the new exercise")
            Select(self.field(f"champ-exercice-{n}-image")).select_by_value(picture)
            q = self.field(f"champ-exercice-{n}-question-1")
            q.send_keys(Keys.CONTROL, "a")
            q.send_keys(question)
            self.field(f"champ-exercice-{n}-numerateur").send_keys(num)
            self.field(f"champ-exercice-{n}-denominateur").send_keys(den)
        # A fraction not in lowest terms is named, with what it costs the pupil.
        self.field("champ-exercice-2-denominateur").send_keys(Keys.BACKSPACE, "8")
        self.field("champ-exercice-2-numerateur").send_keys(Keys.BACKSPACE, "2")
        self.wait(lambda d: any("2/8 n'est pas simplifiée" in t for t in self.notices("exercice-2-denominateur")),
                  "the lowest-terms notice")
        self.field("champ-exercice-2-denominateur").send_keys(Keys.BACKSPACE, "4")
        self.field("champ-exercice-2-numerateur").send_keys(Keys.BACKSPACE, "1")
        self.wait(lambda d: not self.notices("exercice-2-denominateur"), "the notice gone")
        self.assertEqual(self.field("reponse-3").text, "Réponse attendue : 3/4")
        for n in range(1, 4):
            self.wait_preview(f"apercu-{n}")
        self.field("enregistrer").send_keys(Keys.ENTER)
        self.wait(lambda d: "Enregistré" in self.field("etat").text, "saved")
        self.capture("serie.png")
        saved = os.path.join(self.classe, "Exercices", "MASERIE.DAT")
        with open(saved, encoding="utf-8") as f:
            self.assertEqual(f.read().count("F="), 3)

        # fraction started from the menu finds it by its name and takes the expected
        # answers: a full score.
        self.register("LEON")
        script = "wait 1\n"
        for _, _, num, den in SERIES:
            script += f"type {num}\nkey Tab\ntype {den}\nkey Enter\nwait 1\n"
        script += f"dump {self.dir}/fin.json\nkey Enter\n"
        r, dumps = run_in_class("fraction", ["MASERIE.DAT", "LEON"], self.classe, script)
        self.assertTrue(any("Exercice réussi à 100" in t for t in texts(dumps["fin.json"])),
                        texts(dumps["fin.json"]))

    def test_3_models_are_copied_to_be_changed(self):
        d = self.driver
        d.get(self.base + "/exercice.html?nom=tables&source=modele")
        self.wait(lambda d: not self.field("bandeau-modele").get_attribute("hidden"), "the model's band")
        self.assertFalse(self.field("enregistrer").is_enabled())
        self.wait_preview("apercu")
        self.capture("modele.png")
        d.get(self.base + "/")
        button = self.wait(lambda d: d.find_element(By.CSS_SELECTOR, "button[aria-label='Copier pour modifier tables']"),
                           "the copy button")
        button.send_keys(Keys.ENTER)
        self.wait(lambda d: self.field("copie").get_attribute("open") is not None, "the copy dialog")
        self.capture("copie.png")
        self.keys("mestable", Keys.ENTER)
        self.wait(lambda d: "exercice.html?nom=mestable" in d.current_url, "the copy opened")
        self.wait(lambda d: self.field("champ-nom").get_attribute("value") == "mestable", "the copy loaded")
        self.assertTrue(os.path.isfile(os.path.join(self.classe, "Exercices", "mestable.fac")))

    def test_4_a_file_opened_from_the_file_manager(self):
        """As the file manager starts it (Exec=atelier %f) on a .fac lying elsewhere."""
        d = self.driver
        outside = os.path.join(self.dir, "telecharge.fac")
        with open(outside, "w", encoding="utf-8") as f:
            f.write("{#1\r\nchat\r\ncat\r\n{#2\r\nchien\r\ndog\r\n")
        env = dict(os.environ, EXERCICES_CLASSE=self.classe)
        other = subprocess.Popen([os.path.join(BIN, "atelier"), outside, "--sans-navigateur"], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            address = re.search(r"(http://127\.0\.0\.1:\d+/\?cle=[0-9a-f]+)", other.stdout.readline()).group(1)
            d.get(address)
            self.wait(lambda d: "ouvert=1" in d.current_url, "the editor of the opened file")
            self.wait(lambda d: self.field("champ-nom").get_attribute("value") == "telecharge", "its name")
            self.assertEqual(self.field("champ-paire-2-droite").get_attribute("value"), "dog")
            self.assertIn("Ouvert depuis " + outside, self.field("etat").text)
            self.assertIn("nom de plus de 8 caractères", " ".join(self.notices("nom")))
            self.capture("ouvert.png")
            name = self.field("champ-nom")
            name.send_keys(Keys.CONTROL, "a")
            name.send_keys("animaux")
            self.keys(Keys.CONTROL, "s")
            self.wait(lambda d: "Enregistré" in self.field("etat").text, "saved")
            self.assertTrue(os.path.isfile(os.path.join(self.classe, "Exercices", "animaux.fac")))
            with open(outside, encoding="utf-8") as f:
                self.assertIn("chien", f.read())
        finally:
            other.terminate()
            self.assertEqual(other.wait(10), 0)
        d.get(self.address)  # back to the first workshop

    def test_5_class_list_filled_and_results_framed(self):
        d = self.driver
        d.get(self.base + "/classe.html")
        self.wait(lambda d: d.find_elements(By.CSS_SELECTOR, "#eleves tbody tr"), "the class list")
        self.field("liste").send_keys("Bernard;Zoé;CM1\nPetit;Noé;CM2;NOE")
        self.field("ajouter").send_keys(Keys.ENTER)
        self.wait(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#fait li")) == 2, "what was done")
        self.wait(lambda d: "NOE" in self.field("eleves").text and "BERNARD" in self.field("eleves").text, "the new pupils")
        self.assertTrue(os.path.isfile(os.path.join(self.classe, "NOE.sco")))
        self.capture("classe.png")
        d.get(self.base + "/resultats.html")
        self.wait(lambda d: self.field("etat").text == "Bilan à jour.", "the report")
        d.switch_to.frame(self.field("bilan"))
        self.wait(lambda d: "NOE" in d.find_element(By.TAG_NAME, "body").text, "the report framed")
        d.switch_to.default_content()
        self.capture("resultats.png")

    def test_9_close_ends_the_workshop(self):
        d = self.driver
        d.get(self.base + "/")
        self.field("fermer").send_keys(Keys.ENTER)
        self.wait(lambda d: "L'atelier est fermé" in d.execute_script("return document.querySelector('h1').textContent"),
                  "the closed page")
        self.assertEqual(self.server.wait(10), 0)
        self.capture("ferme.png")
        self.assertFalse(os.path.exists(self.opener))
        self.assertEqual(os.listdir(self.tmp), [])  # the scratch folders are gone too

    def register(self, code):
        """A pupil known in the class folder."""
        path = os.path.join(self.classe, code + ".sco")
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(pupil_header("DUPONT", code, "CM1"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
